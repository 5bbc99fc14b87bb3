K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 君の機体は耐久力が半分に減っている。@n味方の勢力圏の中にいると、機体は少しずつ修理される。
next page:2
main 機体を拠点のそばまで歩かせて、@n勢力圏の中でしばらく待ってみてくれ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
