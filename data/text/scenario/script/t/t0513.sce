K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 最後の課題だ。@n兵士の数は、拠点を制圧したときにも増える。
next page:2
main 前にある補給所を制圧して、兵士を増やしてくれ。@n士気はすぐに溜まるので、特殊武装も使えるぞ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
