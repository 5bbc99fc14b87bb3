K.T.R.V ver 2.0 
scenariostart 
backtype 1
windowtype 0
idcamera fp00 0.5 -0.6 0 900
next page:1
name ソウマ・カイ
main 第三機甲小隊、前進する。
action 1 0
actval 12 0 14 0 0 0 0 0 0 0
actid 0 fp
autoclick 120
next page:2
fixedcamera 20 0 18 -2.4 -0.5 0 1100
main 対岸に敵影。……あれか。
action 3 0
actval 3 0 0 0 0 0 0 0 0 0
actid 0 fp01
actid 1 e01
autoclick 180
next page:3
maindelete 
next page:4
scenarioend 
total page;4  total size;0byte
