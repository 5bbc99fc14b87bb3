K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 敵を全滅させたな。@n建物をうまく使えば、少ない機体でも戦える。
next page:2
namedelete 
maindelete 
next page:3
scenarioend 
total page;3  total size;0byte
