K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 拠点を取ると、そこが新しい勢力圏になり、@n資金や兵士が手に入ることもある。
next page:2
main 最後に、拠点の修理を教える。
next page:3
namedelete 
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
