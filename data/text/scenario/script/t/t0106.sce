K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 次は特殊武装だ。@n機体ごとに強力な武器が積まれていて、士気が溜まると使える。
next page:2
main 機体を右クリックするとコマンドメニューが開く。@n「特殊」を選び、武装と狙う敵を選べば発射だ。
next page:3
main 今は士気がどんどん溜まるようにしてある。@n標的に撃ってみて、慣れたらＮＥＸＴを押してくれ。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
