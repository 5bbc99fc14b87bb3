K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main では実戦だ。@n操縦を使って、前にいる敵を倒してくれ。
next page:2
main 一分ほどで敵は動き出す。@n味方の機体は自分で戦ってくれる。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
