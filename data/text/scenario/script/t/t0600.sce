K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
fixedcamera 8 1 12 0 -0.6 0 1300
next page:1
name 教官
main 今回はキーボードでの操作を解説する。
next page:2
main 方向キーかＷＡＳＤで視点が動く。@nマウスのボタンと同じく、決定はＥｎｔｅｒ、取り消しはＢａｃｋ　Ｓｐａｃｅだ。
next page:3
main 数字キーの１から０で機体を選び、Ｂキーで地図が開く。@nＦ１からＦ１２は表示の切り替えだ。
next page:4
main 標的を用意したので、自由に練習してくれ。@nＡＧＡＩＮでキーの一覧を聞き直せる。終わるときはＮＥＸＴだ。
next page:5
namedelete 
maindelete 
next page:6
scenarioend 
total page;6  total size;0byte
