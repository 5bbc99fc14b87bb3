K.T.R.V ver 2.0 
scenariostart 
backload scenario\bmp\back\hangar.bmp
backtype -1
windowtype 0
windowname 1
next page:1
name 教官
main インターミッション画面について解説する。@n作戦が終わると、次の作戦までのあいだにこの画面になる。
next page:2
main 「会話」では、隊員たちの話を聞ける。@n新しい話があると印がつく。
next page:3
main 「昇進」では、勲章を使って隊員を昇進させる。@n昇進すると、乗る機体が新しくなることもある。
next page:4
main 「開発」では資金を使って新しい装備を開発し、@n「訓練」では歩兵を鍛えて強い分隊にできる。
next page:5
main 「補充」では兵士を集め、@n「資料室」では手に入れた資料を読める。
next page:6
main 「セーブ」と「ロード」で記録を残し、@n準備ができたら「出撃」で次の作戦へ向かう。
next page:7
main 以上だ。戦闘の解説と合わせて、作戦に役立ててくれ。
next page:8
namedelete 
maindelete 
next page:9
scenarioend 
total page;9  total size;0byte
