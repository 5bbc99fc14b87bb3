K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 右クリックのコマンドメニューには、ほかにも命令が並んでいる。@n「待機」「移動」「攻撃」、それに「操縦」や「建設」だ。
next page:2
main 操縦と建設は別の解説で詳しく教える。@n機体の上で中ボタンを押すと、歩兵の編成画面も開ける。
next page:3
main Ｂキーで戦場全体の地図が開く。@n地図の上でも命令を出せるので、確かめたらＮＥＸＴを押してくれ。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
