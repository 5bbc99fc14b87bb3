K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 前にいるのは歩兵型の敵だ。@n君の二足の機体は、歩兵型の相手が得意だ。
next page:2
main 機体を右クリックして「状態」を選ぶと、@n相手ごとの攻撃の強さを確かめられる。
next page:3
main では戦ってくれ。この戦いは最後まで戦い抜く必要がある。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
