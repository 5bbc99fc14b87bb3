K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
fixedcamera 8 1 12 0 -0.6 0 1300
next page:1
name 教官
main 今回は右クリックコマンドの「操縦」を解説する。@n操縦を選ぶと、その機体を君が直接動かせる。
next page:2
main 機体を右クリックして「操縦」を選んでみてくれ。@n方向キーか画面のボタンで歩き、決定キーで撃つ。
next page:3
main 終わるときは終了ボタンを押す。@n動かし方に慣れたらＮＥＸＴを押してくれ。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
