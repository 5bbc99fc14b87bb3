K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 標的を出した。@n操縦しながら、標的を撃ってみてくれ。
next page:2
main 自分で狙うので、遠くの敵にも当てられる。@n慣れたらＮＥＸＴを押してくれ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
