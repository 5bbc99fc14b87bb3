K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main これで基本操作の解説は終わりだ。@n次は「拠点」の解説を受けてみるといい。
next page:2
namedelete 
maindelete 
next page:3
scenarioend 
total page;3  total size;0byte
