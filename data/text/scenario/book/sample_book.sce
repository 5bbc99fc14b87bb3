K.T.R.V ver 2.0 
scenariostart 
faceload 0 scenario\bmp\face\kai.bmp -150 330
faceload 1 scenario\bmp\face\yui.bmp 960 330
backload scenario\bmp\back\river.bmp
backtype -1
effect 1
next page:1
facemove 0 0 220 330
facemove 1 0 580 330
name ソウマ・カイ
speekface 0
main 霧が濃いな。@n足元に気をつけろ。
next page:2
name ミナセ・ユイ
speekface 1
main @cy渡河点@cwまで、あと二百。
next page:3
namedelete 
windowname 0
speekdelete 
main 遠くで砲声が響いた。
next page:4
name ソウマ・カイ
windowname 1
speekface 0
main 急ぐぞ。
next page:5
effect 2
maindelete 
facemove 0 0 -150 330
facemove 1 0 960 330
next page:6
scenarioend 
total page;6  total size;0byte
