K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
fixedcamera 12 1 12 0 -0.6 0 1500
next page:1
name 教官
main これより戦闘画面の解説を始める。@n教官のわたしが順に説明するので、落ち着いて聞いてほしい。
next page:2
main いま見えているのが戦場だ。@n方向キーで視点が動き、マウスのホイールで近づいたり離れたりできる。
next page:3
main 地面を左ボタンでドラッグすると視点が平行に動き、@n右ボタンでドラッグすると向きと距離が変わる。
next page:4
main 右下にあるのがミニマップだ。@n戦場全体を上から見た図で、ここをドラッグしても視点を動かせる。
next page:5
main 少しのあいだ、自由に視点を動かしてみてくれ。
next page:6
namedelete 
maindelete 
next page:7
scenarioend 
total page;7  total size;0byte
