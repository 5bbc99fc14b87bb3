K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\river.bmp
backtype -1
windowtype 0
windowname 1
effect 1
next page:1
faceload 1 scenario\bmp\face\yui.bmp 580 330
faceturn 1
speekface 1
windowtype 1
name ミナセ・ユイ
main 渡河のあと、川の音が耳から離れないんです。
next page:2
faceload 0 scenario\bmp\face\kai.bmp 220 330
speekface 0
windowtype 1
name ソウマ・カイ
main それでいい。忘れたら、次は渡れない。
next page:3
namedelete 
maindelete 
facedelete 0
facedelete 1
effect 2
next page:4
scenarioend 
total page;4  total size;0byte
