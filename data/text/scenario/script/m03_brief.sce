K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\briefing.bmp
backtype -1
windowtype 0
windowname 1
effect 1
next page:1
main 森を抜けた小隊を、雪の峠が待っていた。
next page:2
faceload 0 scenario\bmp\face\gen.bmp 400 330
speekface 0
windowtype 2
name クロガネ・ゲン
main 峠の上に敵の将軍がいるってよ。@n尾根の砦を押さえりゃ、向こうも黙っちゃいねえ。
next page:3
main 全部の拠点を取る。それで終わりだ！
next page:4
namedelete 
maindelete 
facedelete 0
effect 2
next page:5
scenarioend 
total page;5  total size;0byte
