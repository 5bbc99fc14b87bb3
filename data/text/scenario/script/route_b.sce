K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\river.bmp
backtype -1
bgmplay bgm\story02.ogg
windowtype 0
effect 1
next page:1
effect 8
soundplay scenario\wav\blast.wav
main 橋の上で、激しい砲火が交わされた。
next page:2
soundplay scenario\wav\blast.wav
main 轟音。閃光が霧を裂く――
effect 4
next page:3
effect 3
faceload 2 scenario\bmp\face\gen.bmp 580 320
faceturn 2
speekface 2
faceeffect 2 6 0 0 0
windowtype 2
name クロガネ・ゲン
main 橋はまだ持つ！　一気に渡れ！
voiceplay scenario\voice\gen01.wav
next page:4
faceeffectend 2
faceload 0 scenario\bmp\face\kai.bmp 220 330
speekface 0
faceeffect 0 5 50 -150 0
windowtype 1
name ソウマ・カイ
main くそっ、霧で照準が合わない……！
voiceplay scenario\voice\kai02.wav
next page:5
faceeffect 0 7 0 0 0
facedelete 2
backdelete 
backtype 0
speekdelete 
windowtype 0
namedelete 
main ――そして、夜が明けた。@n小隊は橋を渡りきり、敵の前線は崩れた。
next page:6
faceeffectend 0
facedelete 0
maindelete 
bgmstop 
effect 2
next page:7
scenarioend 
total page;7  total size;0byte
