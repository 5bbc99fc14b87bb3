K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 前方に標的機が現れた。
next page:2
main 機体を左クリックしてから敵を左クリックすると、その敵を攻撃しに行く。@n射程に入れば自分で撃ち始める。
next page:3
main 標的は倒しても少しするとまた現れる。@n何度か練習して、慣れたらＮＥＸＴを押してくれ。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
