K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main では、建物を使って戦ってみよう。@n敵が近くにいるので、守りを固めてから迎え撃ってくれ。
next page:2
main 一分ほどで敵は動き出す。@nそれまでに建てたい物を建てておくといい。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
