K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main キーの一覧だ。@n方向キーとＷＡＳＤ：視点の移動　Ｅｎｔｅｒ：決定　Ｂａｃｋ　Ｓｐａｃｅ：取り消し
next page:2
main １～０：機体の選択　Ｂ：全体の地図@nキーの割り当ては、タイトルの設定画面で変えられる。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
