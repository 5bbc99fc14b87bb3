K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\briefing.bmp
backtype -1
windowtype 0
windowname 1
effect 1
next page:1
main 渡河作戦から三日。@n小隊は国境の森へ向かっていた。
next page:2
faceload 0 scenario\bmp\face\officer.bmp 400 330
speekface 0
windowtype 1
name 司令
main 鉄の森の奥に、敵の要塞がある。@n東の前哨を落とせば、敵は増援を出してくるはずだ。
next page:3
main 要塞を奪え。森の沼地には近づきすぎるな。
next page:4
namedelete 
maindelete 
facedelete 0
effect 2
next page:5
scenarioend 
total page;5  total size;0byte
