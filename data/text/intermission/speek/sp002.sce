K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\river.bmp
backtype -1
windowtype 0
windowname 1
effect 1
next page:1
faceload 0 scenario\bmp\face\kai.bmp 220 330
speekface 0
windowtype 1
name ソウマ・カイ
main 峠の向こうに、帝国の本隊がいる。
next page:2
faceload 1 scenario\bmp\face\gen.bmp 580 330
faceturn 1
speekface 1
windowtype 1
name クロガネ・ゲン
main なら、脚を休ませてる暇はねえな。
next page:3
namedelete 
maindelete 
facedelete 0
facedelete 1
effect 2
next page:4
scenarioend 
total page;4  total size;0byte
