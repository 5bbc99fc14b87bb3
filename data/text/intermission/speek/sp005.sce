K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\hangar.bmp
backtype -1
windowtype 0
windowname 1
effect 1
next page:1
faceload 1 scenario\bmp\face\gen.bmp 580 330
faceturn 1
speekface 1
windowtype 1
name クロガネ・ゲン
main 昔話でもするか。@n俺が初めて乗ったのは、脚が四本の鈍亀だった。
next page:2
namedelete 
maindelete 
facedelete 1
effect 2
next page:3
scenarioend 
total page;3  total size;0byte
