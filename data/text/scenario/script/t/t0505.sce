K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main この戦場には川と砂地がある。@n機体は地形によって動きの速さや強さが変わる。
next page:2
main 道路の上は速く歩け、水の中では遅くなる。@n敵は右の砂地で待っている。地形を考えて攻めてくれ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
