K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
fixedcamera 5 1 11 0 -0.6 0 1300
next page:1
name 教官
main 今回は「拠点」について解説する。@nいま画面の中央にあるのが味方の拠点だ。
next page:2
main 拠点の周りの地面は、その拠点の「勢力圏」になる。@nミニマップで色のついた範囲がそれだ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
