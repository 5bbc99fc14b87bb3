K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\river.bmp
backtype -1
bgmplay bgm\story02.ogg
windowtype 0
windowname 0
effect 3
next page:1
effect 9
main 霧の浅瀬を抜けた小隊は、敵の側面を突いた。@n渡河作戦は、小隊の勝利に終わった。
autoclick 240
next page:2
windowname 1
faceload 1 scenario\bmp\face\yui.bmp 580 330
faceturn 1
speekface 1
faceeffect 1 2 -50 -150 1
windowtype 1
name ミナセ・ユイ
main やりましたね、カイ！@nでも……どうして浅瀬だと？
voiceplay scenario\voice\yui03.wav
next page:3
faceeffectend 1
faceload 0 scenario\bmp\face\kai.bmp 220 330
speekface 0
name ソウマ・カイ
main 霧の日の橋は、狙われる。@nそれだけだ。本当の戦いはこれからだぞ。
voiceplay scenario\voice\kai03.wav
next page:4
namedelete 
speekdelete 
windowtype 4
main ――第一話　霧の渡河　完――
next page:5
maindelete 
facedelete 0
facedelete 1
bgmstop 
effect 2
next page:6
scenarioend 
total page;6  total size;0byte
