K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 次は歩兵だ。@n機体は歩兵の分隊を乗せて戦える。
next page:2
main 機体の上で中ボタンを押すと編成画面が開く。@n拠点の近くなら、そこで歩兵を乗せたり降ろしたりできる。
next page:3
main 歩兵を乗せてみてくれ。@nうまくいかなければＮＥＸＴで先へ進める。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
