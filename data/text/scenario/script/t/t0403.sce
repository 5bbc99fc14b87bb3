K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 士気はすぐに満タンになる。@n操縦中に特殊武装のボタンを押せば、前方へ撃てる。
next page:2
main 標的に撃ってみて、慣れたらＮＥＸＴを押してくれ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
