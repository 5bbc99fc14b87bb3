K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 今度の敵は砲戦型だ。@n遠くから撃ってくるので、近づいて戦うといい。
next page:2
main 林の陰を通れば、見つかりにくくなる。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
