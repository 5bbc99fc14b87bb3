K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 画面の下に「ＮＥＸＴ」と「ＡＧＡＩＮ」のボタンが出たな。
next page:2
main ＮＥＸＴを押すと次の説明へ進む。@nＡＧＡＩＮを押すと、最後に聞いた説明をもう一度聞ける。
next page:3
main 視点の動かし方に慣れたら、ＮＥＸＴを押してくれ。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
