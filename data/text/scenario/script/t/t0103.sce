K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main これが君の機体だ。@n機体の上にある緑の棒が耐久力、その下が士気を表している。
next page:2
main 機体を左クリックすると移動先を選ぶ画面になる。@n行きたい地面を左クリックすれば、そこへ歩いていく。
next page:3
main 右クリックで取り消しだ。@n何度か好きな場所へ歩かせてみて、慣れたらＮＥＸＴを押してくれ。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
