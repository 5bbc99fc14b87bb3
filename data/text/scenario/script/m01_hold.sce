K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 1
windowname 1
next page:1
name ソウマ・カイ
main 敵の先鋒が浅瀬を渡ってくる。@nここで迎え撃つか、拠点まで退くか……。
choice 1 1
choicedata 0 2 踏みとどまって迎え撃つ
choicedata 1 3 西岸拠点まで退く
next page:2
main よし、ここで食い止める。@n全機、浅瀬に照準！
pageskip 4
next page:3
main ……全機、後退だ。@n無理をして失うわけにはいかない。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
