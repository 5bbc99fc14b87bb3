K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 兵士が増えたな。@n兵士は歩兵の補充に使う、大切な資源だ。
next page:2
namedelete 
maindelete 
next page:3
scenarioend 
total page;3  total size;0byte
