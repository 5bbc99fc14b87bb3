K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 次は建物の修理だ。@n別の場所へ移るぞ。
next page:2
main この土嚢は傷んでいる。@n工作機を左クリックしてから土嚢を左クリックすると、修理に向かう。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
