K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
fixedcamera 10 1 12 0 -0.6 0 1500
next page:1
name 教官
main 今回は効果的な戦い方を解説する。@n機体には得意な相手と苦手な相手がある。
next page:2
namedelete 
maindelete 
next page:3
scenarioend 
total page;3  total size;0byte
