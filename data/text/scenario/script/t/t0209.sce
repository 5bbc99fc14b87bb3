K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 右の拠点が敵の前哨だ。@n敵の拠点を攻撃して耐久力をなくせば、こちらの拠点になる。
next page:2
main 右上の時計の下にあるのが資金、兵士、勲章だ。@n時計の横のボタンで、戦いの速さも変えられる。
next page:3
main 今回は二時間の制限時間がある。@n勝利と敗北の条件を確かめてから始めてくれ。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
