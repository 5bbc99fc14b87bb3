K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 左下に並んでいるのがユニットリストだ。@n味方の機体が並び、クリックするとその機体を選べる。
next page:2
main 数字キーの１から０でも機体を選べる。@n味方と一緒に、前にいる敵を片付けてくれ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
