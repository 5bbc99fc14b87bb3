K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 歩兵は機体の周りで一緒に戦い、@n機体の力を補ってくれる。
next page:2
main 乗せられる分隊の数は機体ごとに決まっている。@n兵士の数にも限りがあるので、大事に使ってくれ。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
