K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\briefing.bmp
backtype -1
windowtype 0
windowname 1
effect 1
next page:1
faceload 0 scenario\bmp\face\kai.bmp 220 330
speekface 0
windowtype 1
name ソウマ・カイ
main 補給の算段をつけないとな。@n歩兵の補充が先か、機体が先か。
next page:2
namedelete 
maindelete 
facedelete 0
effect 2
next page:3
scenarioend 
total page;3  total size;0byte
