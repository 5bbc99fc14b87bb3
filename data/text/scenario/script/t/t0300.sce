K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
fixedcamera 9 1 12 0 -0.6 0 1300
next page:1
name 教官
main 今回は右クリックコマンドの「建設」を解説する。@n工兵を乗せた機体は、戦場に建物を建てられる。
next page:2
main 工作機を右クリックして「建設」を選び、@n建てる物と場所を選んでくれ。まずは土嚢だ。
next page:3
main 建設には資金がかかり、建ち上がるまで少し時間がかかる。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
