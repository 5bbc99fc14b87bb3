K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
windowname 1
next page:1
name 教官
main 次は生産だ。@n拠点には「ドック」があり、資金を払って新しい機体を作れる。
next page:2
main 拠点を左クリックすると拠点コマンドが開く。@nドックを選んで、作る機体を選んでくれ。
next page:3
main 敵の拠点は左クリックでは開かない。@n右クリックすると、その拠点の様子を見られる。
next page:4
namedelete 
maindelete 
next page:5
scenarioend 
total page;5  total size;0byte
