K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\hangar.bmp
backtype -1
bgmplay bgm\story01.ogg
loopplay scenario\wav\hangar_loop.wav
windowtype 0
windowname 1
effect 1
next page:1
main 大陸暦八一二年、春。@n北方連邦との国境線に、ふたたび霧が降りていた。
next page:2
faceload 0 scenario\bmp\face\kai.bmp -150 330
facemove 0 0 220 330
speekface 0
windowtype 1
name ソウマ・カイ
main ……また眠れなかったな。
voiceplay scenario\voice\kai01.wav
next page:3
soundplay scenario\wav\door.wav
faceload 1 scenario\bmp\face\yui.bmp 960 330
faceturn 1
facemove 1 1 580 330
speekface 1
faceeffect 1 1 50 -150 0
name ミナセ・ユイ
main カイ！@nこんな時間まで機体の整備ですか？
voiceplay scenario\voice\yui01.wav
next page:4
faceeffectend 1
speekface 0
windowtype 3
name ソウマ・カイ
main （整備じゃない……落ち着かないだけだ）
next page:5
windowtype 1
faceeffect 1 2 -50 -150 1
main ユイこそ。明日は渡河作戦だぞ。@n早く休んでおけ。
voiceplay scenario\voice\kai02.wav
next page:6
faceeffectend 1
faceload 2 scenario\bmp\face\gen.bmp 400 900
facemove 2 0 400 310
speekface 2
windowtype 2
faceeffect 2 3 60 -140 0
name クロガネ・ゲン
main 二人とも、夜更かしとはいい度胸だ！@n寝坊したら置いていくぞ！
voiceplay scenario\voice\gen01.wav
effect 7
next page:7
faceeffectend 2
faceeffect 1 4 -40 -150 0
speekface 1
windowtype 1
name ミナセ・ユイ
main は、はいっ！
voiceplay scenario\voice\yui02.wav
next page:8
faceeffectend 1
speekface 2
name クロガネ・ゲン
main ……まあいい。ついてこい、作戦説明の時間だ。
voiceplay scenario\voice\gen02.wav
effect 6
next page:9
speekdelete 
facedelete 0
facedelete 1
facedelete 2
loopstop 
backload scenario\bmp\back\briefing.bmp
faceload 3 scenario\bmp\face\officer.bmp 400 320
facemove 3 4 400 320
speekface 3
windowtype 0
name 司令
main 諸君、揃ったな。@n明朝〇六〇〇、第三機甲小隊は霧の渡河点を突破する。
voiceplay scenario\voice\officer01.wav
effect 5
next page:10
main ソウマ、先鋒はお前の隊だ。@nどこから仕掛ける？
voiceplay scenario\voice\officer02.wav
choice 1 0
choicedata 0 11 北の浅瀬から回り込む
choicedata 1 13 正面の橋を強行突破する
next page:11
main 浅瀬か。慎重だな……いいだろう。@n霧に紛れて、敵の側面を突け。
next page:12
main 出撃は夜明けだ。各員、よく休んでおけ。
pageskip 15
next page:13
main 正面突破か。大胆だな……いいだろう。@n敵の目を引きつけてやれ。
next page:14
main 橋を落とされる前に渡りきれ。遅れるなよ。
next page:15
name ソウマ・カイ
main 了解。……必ず全員で帰ってきます。
voiceplay scenario\voice\kai04.wav
morale 0 10
next page:16
facedelete 3
speekdelete 
bgmstop 
effect 2
next page:17
scenarioend 
total page;17  total size;0byte
