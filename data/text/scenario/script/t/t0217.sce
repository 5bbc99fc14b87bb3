K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main この拠点は耐久力が減っている。@n拠点を修理できるのは、その拠点と同じ側の機体だ。
next page:2
main 機体を左クリックしてから拠点を左クリックすると、@n拠点へ向かって修理を始める。やってみてくれ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
