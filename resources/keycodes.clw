Key0                     EQUATE(0030H)  ! key 30H
Shift0                   EQUATE(0130H)  ! Shift key 30H
Ctrl0                    EQUATE(0230H)  ! Ctrl key 30H
Alt0                     EQUATE(0430H)  ! Alt key 30H
CtrlShift0               EQUATE(0330H)  ! Ctrl+Shift key 30H
AltShift0                EQUATE(0530H)  ! Alt+Shift key 30H
CtrlAlt0                 EQUATE(0630H)  ! Ctrl+Alt key 30H
Key1                     EQUATE(0031H)  ! key 31H
Shift1                   EQUATE(0131H)  ! Shift key 31H
Ctrl1                    EQUATE(0231H)  ! Ctrl key 31H
Alt1                     EQUATE(0431H)  ! Alt key 31H
CtrlShift1               EQUATE(0331H)  ! Ctrl+Shift key 31H
AltShift1                EQUATE(0531H)  ! Alt+Shift key 31H
CtrlAlt1                 EQUATE(0631H)  ! Ctrl+Alt key 31H
Key2                     EQUATE(0032H)  ! key 32H
Shift2                   EQUATE(0132H)  ! Shift key 32H
Ctrl2                    EQUATE(0232H)  ! Ctrl key 32H
Alt2                     EQUATE(0432H)  ! Alt key 32H
CtrlShift2               EQUATE(0332H)  ! Ctrl+Shift key 32H
AltShift2                EQUATE(0532H)  ! Alt+Shift key 32H
CtrlAlt2                 EQUATE(0632H)  ! Ctrl+Alt key 32H
Key3                     EQUATE(0033H)  ! key 33H
Shift3                   EQUATE(0133H)  ! Shift key 33H
Ctrl3                    EQUATE(0233H)  ! Ctrl key 33H
Alt3                     EQUATE(0433H)  ! Alt key 33H
CtrlShift3               EQUATE(0333H)  ! Ctrl+Shift key 33H
AltShift3                EQUATE(0533H)  ! Alt+Shift key 33H
CtrlAlt3                 EQUATE(0633H)  ! Ctrl+Alt key 33H
Key4                     EQUATE(0034H)  ! key 34H
Shift4                   EQUATE(0134H)  ! Shift key 34H
Ctrl4                    EQUATE(0234H)  ! Ctrl key 34H
Alt4                     EQUATE(0434H)  ! Alt key 34H
CtrlShift4               EQUATE(0334H)  ! Ctrl+Shift key 34H
AltShift4                EQUATE(0534H)  ! Alt+Shift key 34H
CtrlAlt4                 EQUATE(0634H)  ! Ctrl+Alt key 34H
Key5                     EQUATE(0035H)  ! key 35H
Shift5                   EQUATE(0135H)  ! Shift key 35H
Ctrl5                    EQUATE(0235H)  ! Ctrl key 35H
Alt5                     EQUATE(0435H)  ! Alt key 35H
CtrlShift5               EQUATE(0335H)  ! Ctrl+Shift key 35H
AltShift5                EQUATE(0535H)  ! Alt+Shift key 35H
CtrlAlt5                 EQUATE(0635H)  ! Ctrl+Alt key 35H
Key6                     EQUATE(0036H)  ! key 36H
Shift6                   EQUATE(0136H)  ! Shift key 36H
Ctrl6                    EQUATE(0236H)  ! Ctrl key 36H
Alt6                     EQUATE(0436H)  ! Alt key 36H
CtrlShift6               EQUATE(0336H)  ! Ctrl+Shift key 36H
AltShift6                EQUATE(0536H)  ! Alt+Shift key 36H
CtrlAlt6                 EQUATE(0636H)  ! Ctrl+Alt key 36H
Key7                     EQUATE(0037H)  ! key 37H
Shift7                   EQUATE(0137H)  ! Shift key 37H
Ctrl7                    EQUATE(0237H)  ! Ctrl key 37H
Alt7                     EQUATE(0437H)  ! Alt key 37H
CtrlShift7               EQUATE(0337H)  ! Ctrl+Shift key 37H
AltShift7                EQUATE(0537H)  ! Alt+Shift key 37H
CtrlAlt7                 EQUATE(0637H)  ! Ctrl+Alt key 37H
Key8                     EQUATE(0038H)  ! key 38H
Shift8                   EQUATE(0138H)  ! Shift key 38H
Ctrl8                    EQUATE(0238H)  ! Ctrl key 38H
Alt8                     EQUATE(0438H)  ! Alt key 38H
CtrlShift8               EQUATE(0338H)  ! Ctrl+Shift key 38H
AltShift8                EQUATE(0538H)  ! Alt+Shift key 38H
CtrlAlt8                 EQUATE(0638H)  ! Ctrl+Alt key 38H
Key9                     EQUATE(0039H)  ! key 39H
Shift9                   EQUATE(0139H)  ! Shift key 39H
Ctrl9                    EQUATE(0239H)  ! Ctrl key 39H
Alt9                     EQUATE(0439H)  ! Alt key 39H
CtrlShift9               EQUATE(0339H)  ! Ctrl+Shift key 39H
AltShift9                EQUATE(0539H)  ! Alt+Shift key 39H
CtrlAlt9                 EQUATE(0639H)  ! Ctrl+Alt key 39H
AKey                     EQUATE(0041H)  ! key 41H
ShiftA                   EQUATE(0141H)  ! Shift key 41H
CtrlA                    EQUATE(0241H)  ! Ctrl key 41H
AltA                     EQUATE(0441H)  ! Alt key 41H
CtrlShiftA               EQUATE(0341H)  ! Ctrl+Shift key 41H
AltShiftA                EQUATE(0541H)  ! Alt+Shift key 41H
CtrlAltA                 EQUATE(0641H)  ! Ctrl+Alt key 41H
BKey                     EQUATE(0042H)  ! key 42H
ShiftB                   EQUATE(0142H)  ! Shift key 42H
CtrlB                    EQUATE(0242H)  ! Ctrl key 42H
AltB                     EQUATE(0442H)  ! Alt key 42H
CtrlShiftB               EQUATE(0342H)  ! Ctrl+Shift key 42H
AltShiftB                EQUATE(0542H)  ! Alt+Shift key 42H
CtrlAltB                 EQUATE(0642H)  ! Ctrl+Alt key 42H
CKey                     EQUATE(0043H)  ! key 43H
ShiftC                   EQUATE(0143H)  ! Shift key 43H
CtrlC                    EQUATE(0243H)  ! Ctrl key 43H
AltC                     EQUATE(0443H)  ! Alt key 43H
CtrlShiftC               EQUATE(0343H)  ! Ctrl+Shift key 43H
AltShiftC                EQUATE(0543H)  ! Alt+Shift key 43H
CtrlAltC                 EQUATE(0643H)  ! Ctrl+Alt key 43H
DKey                     EQUATE(0044H)  ! key 44H
ShiftD                   EQUATE(0144H)  ! Shift key 44H
CtrlD                    EQUATE(0244H)  ! Ctrl key 44H
AltD                     EQUATE(0444H)  ! Alt key 44H
CtrlShiftD               EQUATE(0344H)  ! Ctrl+Shift key 44H
AltShiftD                EQUATE(0544H)  ! Alt+Shift key 44H
CtrlAltD                 EQUATE(0644H)  ! Ctrl+Alt key 44H
EKey                     EQUATE(0045H)  ! key 45H
ShiftE                   EQUATE(0145H)  ! Shift key 45H
CtrlE                    EQUATE(0245H)  ! Ctrl key 45H
AltE                     EQUATE(0445H)  ! Alt key 45H
CtrlShiftE               EQUATE(0345H)  ! Ctrl+Shift key 45H
AltShiftE                EQUATE(0545H)  ! Alt+Shift key 45H
CtrlAltE                 EQUATE(0645H)  ! Ctrl+Alt key 45H
FKey                     EQUATE(0046H)  ! key 46H
ShiftF                   EQUATE(0146H)  ! Shift key 46H
CtrlF                    EQUATE(0246H)  ! Ctrl key 46H
AltF                     EQUATE(0446H)  ! Alt key 46H
CtrlShiftF               EQUATE(0346H)  ! Ctrl+Shift key 46H
AltShiftF                EQUATE(0546H)  ! Alt+Shift key 46H
CtrlAltF                 EQUATE(0646H)  ! Ctrl+Alt key 46H
GKey                     EQUATE(0047H)  ! key 47H
ShiftG                   EQUATE(0147H)  ! Shift key 47H
CtrlG                    EQUATE(0247H)  ! Ctrl key 47H
AltG                     EQUATE(0447H)  ! Alt key 47H
CtrlShiftG               EQUATE(0347H)  ! Ctrl+Shift key 47H
AltShiftG                EQUATE(0547H)  ! Alt+Shift key 47H
CtrlAltG                 EQUATE(0647H)  ! Ctrl+Alt key 47H
HKey                     EQUATE(0048H)  ! key 48H
ShiftH                   EQUATE(0148H)  ! Shift key 48H
CtrlH                    EQUATE(0248H)  ! Ctrl key 48H
AltH                     EQUATE(0448H)  ! Alt key 48H
CtrlShiftH               EQUATE(0348H)  ! Ctrl+Shift key 48H
AltShiftH                EQUATE(0548H)  ! Alt+Shift key 48H
CtrlAltH                 EQUATE(0648H)  ! Ctrl+Alt key 48H
IKey                     EQUATE(0049H)  ! key 49H
ShiftI                   EQUATE(0149H)  ! Shift key 49H
CtrlI                    EQUATE(0249H)  ! Ctrl key 49H
AltI                     EQUATE(0449H)  ! Alt key 49H
CtrlShiftI               EQUATE(0349H)  ! Ctrl+Shift key 49H
AltShiftI                EQUATE(0549H)  ! Alt+Shift key 49H
CtrlAltI                 EQUATE(0649H)  ! Ctrl+Alt key 49H
JKey                     EQUATE(004AH)  ! key 4AH
ShiftJ                   EQUATE(014AH)  ! Shift key 4AH
CtrlJ                    EQUATE(024AH)  ! Ctrl key 4AH
AltJ                     EQUATE(044AH)  ! Alt key 4AH
CtrlShiftJ               EQUATE(034AH)  ! Ctrl+Shift key 4AH
AltShiftJ                EQUATE(054AH)  ! Alt+Shift key 4AH
CtrlAltJ                 EQUATE(064AH)  ! Ctrl+Alt key 4AH
KKey                     EQUATE(004BH)  ! key 4BH
ShiftK                   EQUATE(014BH)  ! Shift key 4BH
CtrlK                    EQUATE(024BH)  ! Ctrl key 4BH
AltK                     EQUATE(044BH)  ! Alt key 4BH
CtrlShiftK               EQUATE(034BH)  ! Ctrl+Shift key 4BH
AltShiftK                EQUATE(054BH)  ! Alt+Shift key 4BH
CtrlAltK                 EQUATE(064BH)  ! Ctrl+Alt key 4BH
LKey                     EQUATE(004CH)  ! key 4CH
ShiftL                   EQUATE(014CH)  ! Shift key 4CH
CtrlL                    EQUATE(024CH)  ! Ctrl key 4CH
AltL                     EQUATE(044CH)  ! Alt key 4CH
CtrlShiftL               EQUATE(034CH)  ! Ctrl+Shift key 4CH
AltShiftL                EQUATE(054CH)  ! Alt+Shift key 4CH
CtrlAltL                 EQUATE(064CH)  ! Ctrl+Alt key 4CH
MKey                     EQUATE(004DH)  ! key 4DH
ShiftM                   EQUATE(014DH)  ! Shift key 4DH
CtrlM                    EQUATE(024DH)  ! Ctrl key 4DH
AltM                     EQUATE(044DH)  ! Alt key 4DH
CtrlShiftM               EQUATE(034DH)  ! Ctrl+Shift key 4DH
AltShiftM                EQUATE(054DH)  ! Alt+Shift key 4DH
CtrlAltM                 EQUATE(064DH)  ! Ctrl+Alt key 4DH
NKey                     EQUATE(004EH)  ! key 4EH
ShiftN                   EQUATE(014EH)  ! Shift key 4EH
CtrlN                    EQUATE(024EH)  ! Ctrl key 4EH
AltN                     EQUATE(044EH)  ! Alt key 4EH
CtrlShiftN               EQUATE(034EH)  ! Ctrl+Shift key 4EH
AltShiftN                EQUATE(054EH)  ! Alt+Shift key 4EH
CtrlAltN                 EQUATE(064EH)  ! Ctrl+Alt key 4EH
OKey                     EQUATE(004FH)  ! key 4FH
ShiftO                   EQUATE(014FH)  ! Shift key 4FH
CtrlO                    EQUATE(024FH)  ! Ctrl key 4FH
AltO                     EQUATE(044FH)  ! Alt key 4FH
CtrlShiftO               EQUATE(034FH)  ! Ctrl+Shift key 4FH
AltShiftO                EQUATE(054FH)  ! Alt+Shift key 4FH
CtrlAltO                 EQUATE(064FH)  ! Ctrl+Alt key 4FH
PKey                     EQUATE(0050H)  ! key 50H
ShiftP                   EQUATE(0150H)  ! Shift key 50H
CtrlP                    EQUATE(0250H)  ! Ctrl key 50H
AltP                     EQUATE(0450H)  ! Alt key 50H
CtrlShiftP               EQUATE(0350H)  ! Ctrl+Shift key 50H
AltShiftP                EQUATE(0550H)  ! Alt+Shift key 50H
CtrlAltP                 EQUATE(0650H)  ! Ctrl+Alt key 50H
QKey                     EQUATE(0051H)  ! key 51H
ShiftQ                   EQUATE(0151H)  ! Shift key 51H
CtrlQ                    EQUATE(0251H)  ! Ctrl key 51H
AltQ                     EQUATE(0451H)  ! Alt key 51H
CtrlShiftQ               EQUATE(0351H)  ! Ctrl+Shift key 51H
AltShiftQ                EQUATE(0551H)  ! Alt+Shift key 51H
CtrlAltQ                 EQUATE(0651H)  ! Ctrl+Alt key 51H
RKey                     EQUATE(0052H)  ! key 52H
ShiftR                   EQUATE(0152H)  ! Shift key 52H
CtrlR                    EQUATE(0252H)  ! Ctrl key 52H
AltR                     EQUATE(0452H)  ! Alt key 52H
CtrlShiftR               EQUATE(0352H)  ! Ctrl+Shift key 52H
AltShiftR                EQUATE(0552H)  ! Alt+Shift key 52H
CtrlAltR                 EQUATE(0652H)  ! Ctrl+Alt key 52H
SKey                     EQUATE(0053H)  ! key 53H
ShiftS                   EQUATE(0153H)  ! Shift key 53H
CtrlS                    EQUATE(0253H)  ! Ctrl key 53H
AltS                     EQUATE(0453H)  ! Alt key 53H
CtrlShiftS               EQUATE(0353H)  ! Ctrl+Shift key 53H
AltShiftS                EQUATE(0553H)  ! Alt+Shift key 53H
CtrlAltS                 EQUATE(0653H)  ! Ctrl+Alt key 53H
TKey                     EQUATE(0054H)  ! key 54H
ShiftT                   EQUATE(0154H)  ! Shift key 54H
CtrlT                    EQUATE(0254H)  ! Ctrl key 54H
AltT                     EQUATE(0454H)  ! Alt key 54H
CtrlShiftT               EQUATE(0354H)  ! Ctrl+Shift key 54H
AltShiftT                EQUATE(0554H)  ! Alt+Shift key 54H
CtrlAltT                 EQUATE(0654H)  ! Ctrl+Alt key 54H
UKey                     EQUATE(0055H)  ! key 55H
ShiftU                   EQUATE(0155H)  ! Shift key 55H
CtrlU                    EQUATE(0255H)  ! Ctrl key 55H
AltU                     EQUATE(0455H)  ! Alt key 55H
CtrlShiftU               EQUATE(0355H)  ! Ctrl+Shift key 55H
AltShiftU                EQUATE(0555H)  ! Alt+Shift key 55H
CtrlAltU                 EQUATE(0655H)  ! Ctrl+Alt key 55H
VKey                     EQUATE(0056H)  ! key 56H
ShiftV                   EQUATE(0156H)  ! Shift key 56H
CtrlV                    EQUATE(0256H)  ! Ctrl key 56H
AltV                     EQUATE(0456H)  ! Alt key 56H
CtrlShiftV               EQUATE(0356H)  ! Ctrl+Shift key 56H
AltShiftV                EQUATE(0556H)  ! Alt+Shift key 56H
CtrlAltV                 EQUATE(0656H)  ! Ctrl+Alt key 56H
WKey                     EQUATE(0057H)  ! key 57H
ShiftW                   EQUATE(0157H)  ! Shift key 57H
CtrlW                    EQUATE(0257H)  ! Ctrl key 57H
AltW                     EQUATE(0457H)  ! Alt key 57H
CtrlShiftW               EQUATE(0357H)  ! Ctrl+Shift key 57H
AltShiftW                EQUATE(0557H)  ! Alt+Shift key 57H
CtrlAltW                 EQUATE(0657H)  ! Ctrl+Alt key 57H
XKey                     EQUATE(0058H)  ! key 58H
ShiftX                   EQUATE(0158H)  ! Shift key 58H
CtrlX                    EQUATE(0258H)  ! Ctrl key 58H
AltX                     EQUATE(0458H)  ! Alt key 58H
CtrlShiftX               EQUATE(0358H)  ! Ctrl+Shift key 58H
AltShiftX                EQUATE(0558H)  ! Alt+Shift key 58H
CtrlAltX                 EQUATE(0658H)  ! Ctrl+Alt key 58H
YKey                     EQUATE(0059H)  ! key 59H
ShiftY                   EQUATE(0159H)  ! Shift key 59H
CtrlY                    EQUATE(0259H)  ! Ctrl key 59H
AltY                     EQUATE(0459H)  ! Alt key 59H
CtrlShiftY               EQUATE(0359H)  ! Ctrl+Shift key 59H
AltShiftY                EQUATE(0559H)  ! Alt+Shift key 59H
CtrlAltY                 EQUATE(0659H)  ! Ctrl+Alt key 59H
ZKey                     EQUATE(005AH)  ! key 5AH
ShiftZ                   EQUATE(015AH)  ! Shift key 5AH
CtrlZ                    EQUATE(025AH)  ! Ctrl key 5AH
AltZ                     EQUATE(045AH)  ! Alt key 5AH
CtrlShiftZ               EQUATE(035AH)  ! Ctrl+Shift key 5AH
AltShiftZ                EQUATE(055AH)  ! Alt+Shift key 5AH
CtrlAltZ                 EQUATE(065AH)  ! Ctrl+Alt key 5AH
F1Key                    EQUATE(0070H)  ! key 70H
ShiftF1                  EQUATE(0170H)  ! Shift key 70H
CtrlF1                   EQUATE(0270H)  ! Ctrl key 70H
AltF1                    EQUATE(0470H)  ! Alt key 70H
CtrlShiftF1              EQUATE(0370H)  ! Ctrl+Shift key 70H
AltShiftF1               EQUATE(0570H)  ! Alt+Shift key 70H
CtrlAltF1                EQUATE(0670H)  ! Ctrl+Alt key 70H
F2Key                    EQUATE(0071H)  ! key 71H
ShiftF2                  EQUATE(0171H)  ! Shift key 71H
CtrlF2                   EQUATE(0271H)  ! Ctrl key 71H
AltF2                    EQUATE(0471H)  ! Alt key 71H
CtrlShiftF2              EQUATE(0371H)  ! Ctrl+Shift key 71H
AltShiftF2               EQUATE(0571H)  ! Alt+Shift key 71H
CtrlAltF2                EQUATE(0671H)  ! Ctrl+Alt key 71H
F3Key                    EQUATE(0072H)  ! key 72H
ShiftF3                  EQUATE(0172H)  ! Shift key 72H
CtrlF3                   EQUATE(0272H)  ! Ctrl key 72H
AltF3                    EQUATE(0472H)  ! Alt key 72H
CtrlShiftF3              EQUATE(0372H)  ! Ctrl+Shift key 72H
AltShiftF3               EQUATE(0572H)  ! Alt+Shift key 72H
CtrlAltF3                EQUATE(0672H)  ! Ctrl+Alt key 72H
F4Key                    EQUATE(0073H)  ! key 73H
ShiftF4                  EQUATE(0173H)  ! Shift key 73H
CtrlF4                   EQUATE(0273H)  ! Ctrl key 73H
AltF4                    EQUATE(0473H)  ! Alt key 73H
CtrlShiftF4              EQUATE(0373H)  ! Ctrl+Shift key 73H
AltShiftF4               EQUATE(0573H)  ! Alt+Shift key 73H
CtrlAltF4                EQUATE(0673H)  ! Ctrl+Alt key 73H
F5Key                    EQUATE(0074H)  ! key 74H
ShiftF5                  EQUATE(0174H)  ! Shift key 74H
CtrlF5                   EQUATE(0274H)  ! Ctrl key 74H
AltF5                    EQUATE(0474H)  ! Alt key 74H
CtrlShiftF5              EQUATE(0374H)  ! Ctrl+Shift key 74H
AltShiftF5               EQUATE(0574H)  ! Alt+Shift key 74H
CtrlAltF5                EQUATE(0674H)  ! Ctrl+Alt key 74H
F6Key                    EQUATE(0075H)  ! key 75H
ShiftF6                  EQUATE(0175H)  ! Shift key 75H
CtrlF6                   EQUATE(0275H)  ! Ctrl key 75H
AltF6                    EQUATE(0475H)  ! Alt key 75H
CtrlShiftF6              EQUATE(0375H)  ! Ctrl+Shift key 75H
AltShiftF6               EQUATE(0575H)  ! Alt+Shift key 75H
CtrlAltF6                EQUATE(0675H)  ! Ctrl+Alt key 75H
F7Key                    EQUATE(0076H)  ! key 76H
ShiftF7                  EQUATE(0176H)  ! Shift key 76H
CtrlF7                   EQUATE(0276H)  ! Ctrl key 76H
AltF7                    EQUATE(0476H)  ! Alt key 76H
CtrlShiftF7              EQUATE(0376H)  ! Ctrl+Shift key 76H
AltShiftF7               EQUATE(0576H)  ! Alt+Shift key 76H
CtrlAltF7                EQUATE(0676H)  ! Ctrl+Alt key 76H
F8Key                    EQUATE(0077H)  ! key 77H
ShiftF8                  EQUATE(0177H)  ! Shift key 77H
CtrlF8                   EQUATE(0277H)  ! Ctrl key 77H
AltF8                    EQUATE(0477H)  ! Alt key 77H
CtrlShiftF8              EQUATE(0377H)  ! Ctrl+Shift key 77H
AltShiftF8               EQUATE(0577H)  ! Alt+Shift key 77H
CtrlAltF8                EQUATE(0677H)  ! Ctrl+Alt key 77H
F9Key                    EQUATE(0078H)  ! key 78H
ShiftF9                  EQUATE(0178H)  ! Shift key 78H
CtrlF9                   EQUATE(0278H)  ! Ctrl key 78H
AltF9                    EQUATE(0478H)  ! Alt key 78H
CtrlShiftF9              EQUATE(0378H)  ! Ctrl+Shift key 78H
AltShiftF9               EQUATE(0578H)  ! Alt+Shift key 78H
CtrlAltF9                EQUATE(0678H)  ! Ctrl+Alt key 78H
F10Key                   EQUATE(0079H)  ! key 79H
ShiftF10                 EQUATE(0179H)  ! Shift key 79H
CtrlF10                  EQUATE(0279H)  ! Ctrl key 79H
AltF10                   EQUATE(0479H)  ! Alt key 79H
CtrlShiftF10             EQUATE(0379H)  ! Ctrl+Shift key 79H
AltShiftF10              EQUATE(0579H)  ! Alt+Shift key 79H
CtrlAltF10               EQUATE(0679H)  ! Ctrl+Alt key 79H
F11Key                   EQUATE(007AH)  ! key 7AH
ShiftF11                 EQUATE(017AH)  ! Shift key 7AH
CtrlF11                  EQUATE(027AH)  ! Ctrl key 7AH
AltF11                   EQUATE(047AH)  ! Alt key 7AH
CtrlShiftF11             EQUATE(037AH)  ! Ctrl+Shift key 7AH
AltShiftF11              EQUATE(057AH)  ! Alt+Shift key 7AH
CtrlAltF11               EQUATE(067AH)  ! Ctrl+Alt key 7AH
F12Key                   EQUATE(007BH)  ! key 7BH
ShiftF12                 EQUATE(017BH)  ! Shift key 7BH
CtrlF12                  EQUATE(027BH)  ! Ctrl key 7BH
AltF12                   EQUATE(047BH)  ! Alt key 7BH
CtrlShiftF12             EQUATE(037BH)  ! Ctrl+Shift key 7BH
AltShiftF12              EQUATE(057BH)  ! Alt+Shift key 7BH
CtrlAltF12               EQUATE(067BH)  ! Ctrl+Alt key 7BH
AstKey                   EQUATE(006AH)  ! key 6AH
ShiftAst                 EQUATE(016AH)  ! Shift key 6AH
CtrlAst                  EQUATE(026AH)  ! Ctrl key 6AH
AltAst                   EQUATE(046AH)  ! Alt key 6AH
CtrlShiftAst             EQUATE(036AH)  ! Ctrl+Shift key 6AH
AltShiftAst              EQUATE(056AH)  ! Alt+Shift key 6AH
CtrlAltAst               EQUATE(066AH)  ! Ctrl+Alt key 6AH
BSKey                    EQUATE(0008H)  ! key 08H
ShiftBS                  EQUATE(0108H)  ! Shift key 08H
CtrlBS                   EQUATE(0208H)  ! Ctrl key 08H
AltBS                    EQUATE(0408H)  ! Alt key 08H
CtrlShiftBS              EQUATE(0308H)  ! Ctrl+Shift key 08H
AltShiftBS               EQUATE(0508H)  ! Alt+Shift key 08H
CtrlAltBS                EQUATE(0608H)  ! Ctrl+Alt key 08H
DecimalKey               EQUATE(006EH)  ! key 6EH
ShiftDecimal             EQUATE(016EH)  ! Shift key 6EH
CtrlDecimal              EQUATE(026EH)  ! Ctrl key 6EH
AltDecimal               EQUATE(046EH)  ! Alt key 6EH
CtrlShiftDecimal         EQUATE(036EH)  ! Ctrl+Shift key 6EH
AltShiftDecimal          EQUATE(056EH)  ! Alt+Shift key 6EH
CtrlAltDecimal           EQUATE(066EH)  ! Ctrl+Alt key 6EH
DeleteKey                EQUATE(002EH)  ! key 2EH
ShiftDelete              EQUATE(012EH)  ! Shift key 2EH
CtrlDelete               EQUATE(022EH)  ! Ctrl key 2EH
AltDelete                EQUATE(042EH)  ! Alt key 2EH
CtrlShiftDelete          EQUATE(032EH)  ! Ctrl+Shift key 2EH
AltShiftDelete           EQUATE(052EH)  ! Alt+Shift key 2EH
CtrlAltDelete            EQUATE(062EH)  ! Ctrl+Alt key 2EH
DownKey                  EQUATE(0028H)  ! key 28H
ShiftDown                EQUATE(0128H)  ! Shift key 28H
CtrlDown                 EQUATE(0228H)  ! Ctrl key 28H
AltDown                  EQUATE(0428H)  ! Alt key 28H
CtrlShiftDown            EQUATE(0328H)  ! Ctrl+Shift key 28H
AltShiftDown             EQUATE(0528H)  ! Alt+Shift key 28H
CtrlAltDown              EQUATE(0628H)  ! Ctrl+Alt key 28H
EndKey                   EQUATE(0023H)  ! key 23H
ShiftEnd                 EQUATE(0123H)  ! Shift key 23H
CtrlEnd                  EQUATE(0223H)  ! Ctrl key 23H
AltEnd                   EQUATE(0423H)  ! Alt key 23H
CtrlShiftEnd             EQUATE(0323H)  ! Ctrl+Shift key 23H
AltShiftEnd              EQUATE(0523H)  ! Alt+Shift key 23H
CtrlAltEnd               EQUATE(0623H)  ! Ctrl+Alt key 23H
EnterKey                 EQUATE(000DH)  ! key 0DH
ShiftEnter               EQUATE(010DH)  ! Shift key 0DH
CtrlEnter                EQUATE(020DH)  ! Ctrl key 0DH
AltEnter                 EQUATE(040DH)  ! Alt key 0DH
CtrlShiftEnter           EQUATE(030DH)  ! Ctrl+Shift key 0DH
AltShiftEnter            EQUATE(050DH)  ! Alt+Shift key 0DH
CtrlAltEnter             EQUATE(060DH)  ! Ctrl+Alt key 0DH
EscKey                   EQUATE(001BH)  ! key 1BH
ShiftEsc                 EQUATE(011BH)  ! Shift key 1BH
CtrlEsc                  EQUATE(021BH)  ! Ctrl key 1BH
AltEsc                   EQUATE(041BH)  ! Alt key 1BH
CtrlShiftEsc             EQUATE(031BH)  ! Ctrl+Shift key 1BH
AltShiftEsc              EQUATE(051BH)  ! Alt+Shift key 1BH
CtrlAltEsc               EQUATE(061BH)  ! Ctrl+Alt key 1BH
HomeKey                  EQUATE(0024H)  ! key 24H
ShiftHome                EQUATE(0124H)  ! Shift key 24H
CtrlHome                 EQUATE(0224H)  ! Ctrl key 24H
AltHome                  EQUATE(0424H)  ! Alt key 24H
CtrlShiftHome            EQUATE(0324H)  ! Ctrl+Shift key 24H
AltShiftHome             EQUATE(0524H)  ! Alt+Shift key 24H
CtrlAltHome              EQUATE(0624H)  ! Ctrl+Alt key 24H
InsertKey                EQUATE(002DH)  ! key 2DH
ShiftInsert              EQUATE(012DH)  ! Shift key 2DH
CtrlInsert               EQUATE(022DH)  ! Ctrl key 2DH
AltInsert                EQUATE(042DH)  ! Alt key 2DH
CtrlShiftInsert          EQUATE(032DH)  ! Ctrl+Shift key 2DH
AltShiftInsert           EQUATE(052DH)  ! Alt+Shift key 2DH
CtrlAltInsert            EQUATE(062DH)  ! Ctrl+Alt key 2DH
LeftKey                  EQUATE(0025H)  ! key 25H
ShiftLeft                EQUATE(0125H)  ! Shift key 25H
CtrlLeft                 EQUATE(0225H)  ! Ctrl key 25H
AltLeft                  EQUATE(0425H)  ! Alt key 25H
CtrlShiftLeft            EQUATE(0325H)  ! Ctrl+Shift key 25H
AltShiftLeft             EQUATE(0525H)  ! Alt+Shift key 25H
CtrlAltLeft              EQUATE(0625H)  ! Ctrl+Alt key 25H
MinusKey                 EQUATE(006DH)  ! key 6DH
ShiftMinus               EQUATE(016DH)  ! Shift key 6DH
CtrlMinus                EQUATE(026DH)  ! Ctrl key 6DH
AltMinus                 EQUATE(046DH)  ! Alt key 6DH
CtrlShiftMinus           EQUATE(036DH)  ! Ctrl+Shift key 6DH
AltShiftMinus            EQUATE(056DH)  ! Alt+Shift key 6DH
CtrlAltMinus             EQUATE(066DH)  ! Ctrl+Alt key 6DH
PauseKey                 EQUATE(0013H)  ! key 13H
ShiftPause               EQUATE(0113H)  ! Shift key 13H
CtrlPause                EQUATE(0213H)  ! Ctrl key 13H
AltPause                 EQUATE(0413H)  ! Alt key 13H
CtrlShiftPause           EQUATE(0313H)  ! Ctrl+Shift key 13H
AltShiftPause            EQUATE(0513H)  ! Alt+Shift key 13H
CtrlAltPause             EQUATE(0613H)  ! Ctrl+Alt key 13H
PgDnKey                  EQUATE(0022H)  ! key 22H
ShiftPgDn                EQUATE(0122H)  ! Shift key 22H
CtrlPgDn                 EQUATE(0222H)  ! Ctrl key 22H
AltPgDn                  EQUATE(0422H)  ! Alt key 22H
CtrlShiftPgDn            EQUATE(0322H)  ! Ctrl+Shift key 22H
AltShiftPgDn             EQUATE(0522H)  ! Alt+Shift key 22H
CtrlAltPgDn              EQUATE(0622H)  ! Ctrl+Alt key 22H
PgUpKey                  EQUATE(0021H)  ! key 21H
ShiftPgUp                EQUATE(0121H)  ! Shift key 21H
CtrlPgUp                 EQUATE(0221H)  ! Ctrl key 21H
AltPgUp                  EQUATE(0421H)  ! Alt key 21H
CtrlShiftPgUp            EQUATE(0321H)  ! Ctrl+Shift key 21H
AltShiftPgUp             EQUATE(0521H)  ! Alt+Shift key 21H
CtrlAltPgUp              EQUATE(0621H)  ! Ctrl+Alt key 21H
PlusKey                  EQUATE(006BH)  ! key 6BH
ShiftPlus                EQUATE(016BH)  ! Shift key 6BH
CtrlPlus                 EQUATE(026BH)  ! Ctrl key 6BH
AltPlus                  EQUATE(046BH)  ! Alt key 6BH
CtrlShiftPlus            EQUATE(036BH)  ! Ctrl+Shift key 6BH
AltShiftPlus             EQUATE(056BH)  ! Alt+Shift key 6BH
CtrlAltPlus              EQUATE(066BH)  ! Ctrl+Alt key 6BH
PrintKey                 EQUATE(002CH)  ! key 2CH
ShiftPrint               EQUATE(012CH)  ! Shift key 2CH
CtrlPrint                EQUATE(022CH)  ! Ctrl key 2CH
AltPrint                 EQUATE(042CH)  ! Alt key 2CH
CtrlShiftPrint           EQUATE(032CH)  ! Ctrl+Shift key 2CH
AltShiftPrint            EQUATE(052CH)  ! Alt+Shift key 2CH
CtrlAltPrint             EQUATE(062CH)  ! Ctrl+Alt key 2CH
RightKey                 EQUATE(0027H)  ! key 27H
ShiftRight               EQUATE(0127H)  ! Shift key 27H
CtrlRight                EQUATE(0227H)  ! Ctrl key 27H
AltRight                 EQUATE(0427H)  ! Alt key 27H
CtrlShiftRight           EQUATE(0327H)  ! Ctrl+Shift key 27H
AltShiftRight            EQUATE(0527H)  ! Alt+Shift key 27H
CtrlAltRight             EQUATE(0627H)  ! Ctrl+Alt key 27H
SlashKey                 EQUATE(006FH)  ! key 6FH
ShiftSlash               EQUATE(016FH)  ! Shift key 6FH
CtrlSlash                EQUATE(026FH)  ! Ctrl key 6FH
AltSlash                 EQUATE(046FH)  ! Alt key 6FH
CtrlShiftSlash           EQUATE(036FH)  ! Ctrl+Shift key 6FH
AltShiftSlash            EQUATE(056FH)  ! Alt+Shift key 6FH
CtrlAltSlash             EQUATE(066FH)  ! Ctrl+Alt key 6FH
SpaceKey                 EQUATE(0020H)  ! key 20H
ShiftSpace               EQUATE(0120H)  ! Shift key 20H
CtrlSpace                EQUATE(0220H)  ! Ctrl key 20H
AltSpace                 EQUATE(0420H)  ! Alt key 20H
CtrlShiftSpace           EQUATE(0320H)  ! Ctrl+Shift key 20H
AltShiftSpace            EQUATE(0520H)  ! Alt+Shift key 20H
CtrlAltSpace             EQUATE(0620H)  ! Ctrl+Alt key 20H
TabKey                   EQUATE(0009H)  ! key 09H
ShiftTab                 EQUATE(0109H)  ! Shift key 09H
CtrlTab                  EQUATE(0209H)  ! Ctrl key 09H
AltTab                   EQUATE(0409H)  ! Alt key 09H
CtrlShiftTab             EQUATE(0309H)  ! Ctrl+Shift key 09H
AltShiftTab              EQUATE(0509H)  ! Alt+Shift key 09H
CtrlAltTab               EQUATE(0609H)  ! Ctrl+Alt key 09H
UpKey                    EQUATE(0026H)  ! key 26H
ShiftUp                  EQUATE(0126H)  ! Shift key 26H
CtrlUp                   EQUATE(0226H)  ! Ctrl key 26H
AltUp                    EQUATE(0426H)  ! Alt key 26H
CtrlShiftUp              EQUATE(0326H)  ! Ctrl+Shift key 26H
AltShiftUp               EQUATE(0526H)  ! Alt+Shift key 26H
CtrlAltUp                EQUATE(0626H)  ! Ctrl+Alt key 26H
KeyPad0                  EQUATE(0060H)  ! key 60H
ShiftPad0                EQUATE(0160H)  ! Shift key 60H
CtrlPad0                 EQUATE(0260H)  ! Ctrl key 60H
AltPad0                  EQUATE(0460H)  ! Alt key 60H
CtrlShiftPad0            EQUATE(0360H)  ! Ctrl+Shift key 60H
AltShiftPad0             EQUATE(0560H)  ! Alt+Shift key 60H
CtrlAltPad0              EQUATE(0660H)  ! Ctrl+Alt key 60H
KeyPad1                  EQUATE(0061H)  ! key 61H
ShiftPad1                EQUATE(0161H)  ! Shift key 61H
CtrlPad1                 EQUATE(0261H)  ! Ctrl key 61H
AltPad1                  EQUATE(0461H)  ! Alt key 61H
CtrlShiftPad1            EQUATE(0361H)  ! Ctrl+Shift key 61H
AltShiftPad1             EQUATE(0561H)  ! Alt+Shift key 61H
CtrlAltPad1              EQUATE(0661H)  ! Ctrl+Alt key 61H
KeyPad2                  EQUATE(0062H)  ! key 62H
ShiftPad2                EQUATE(0162H)  ! Shift key 62H
CtrlPad2                 EQUATE(0262H)  ! Ctrl key 62H
AltPad2                  EQUATE(0462H)  ! Alt key 62H
CtrlShiftPad2            EQUATE(0362H)  ! Ctrl+Shift key 62H
AltShiftPad2             EQUATE(0562H)  ! Alt+Shift key 62H
CtrlAltPad2              EQUATE(0662H)  ! Ctrl+Alt key 62H
KeyPad3                  EQUATE(0063H)  ! key 63H
ShiftPad3                EQUATE(0163H)  ! Shift key 63H
CtrlPad3                 EQUATE(0263H)  ! Ctrl key 63H
AltPad3                  EQUATE(0463H)  ! Alt key 63H
CtrlShiftPad3            EQUATE(0363H)  ! Ctrl+Shift key 63H
AltShiftPad3             EQUATE(0563H)  ! Alt+Shift key 63H
CtrlAltPad3              EQUATE(0663H)  ! Ctrl+Alt key 63H
KeyPad4                  EQUATE(0064H)  ! key 64H
ShiftPad4                EQUATE(0164H)  ! Shift key 64H
CtrlPad4                 EQUATE(0264H)  ! Ctrl key 64H
AltPad4                  EQUATE(0464H)  ! Alt key 64H
CtrlShiftPad4            EQUATE(0364H)  ! Ctrl+Shift key 64H
AltShiftPad4             EQUATE(0564H)  ! Alt+Shift key 64H
CtrlAltPad4              EQUATE(0664H)  ! Ctrl+Alt key 64H
KeyPad5                  EQUATE(0065H)  ! key 65H
ShiftPad5                EQUATE(0165H)  ! Shift key 65H
CtrlPad5                 EQUATE(0265H)  ! Ctrl key 65H
AltPad5                  EQUATE(0465H)  ! Alt key 65H
CtrlShiftPad5            EQUATE(0365H)  ! Ctrl+Shift key 65H
AltShiftPad5             EQUATE(0565H)  ! Alt+Shift key 65H
CtrlAltPad5              EQUATE(0665H)  ! Ctrl+Alt key 65H
KeyPad6                  EQUATE(0066H)  ! key 66H
ShiftPad6                EQUATE(0166H)  ! Shift key 66H
CtrlPad6                 EQUATE(0266H)  ! Ctrl key 66H
AltPad6                  EQUATE(0466H)  ! Alt key 66H
CtrlShiftPad6            EQUATE(0366H)  ! Ctrl+Shift key 66H
AltShiftPad6             EQUATE(0566H)  ! Alt+Shift key 66H
CtrlAltPad6              EQUATE(0666H)  ! Ctrl+Alt key 66H
KeyPad7                  EQUATE(0067H)  ! key 67H
ShiftPad7                EQUATE(0167H)  ! Shift key 67H
CtrlPad7                 EQUATE(0267H)  ! Ctrl key 67H
AltPad7                  EQUATE(0467H)  ! Alt key 67H
CtrlShiftPad7            EQUATE(0367H)  ! Ctrl+Shift key 67H
AltShiftPad7             EQUATE(0567H)  ! Alt+Shift key 67H
CtrlAltPad7              EQUATE(0667H)  ! Ctrl+Alt key 67H
KeyPad8                  EQUATE(0068H)  ! key 68H
ShiftPad8                EQUATE(0168H)  ! Shift key 68H
CtrlPad8                 EQUATE(0268H)  ! Ctrl key 68H
AltPad8                  EQUATE(0468H)  ! Alt key 68H
CtrlShiftPad8            EQUATE(0368H)  ! Ctrl+Shift key 68H
AltShiftPad8             EQUATE(0568H)  ! Alt+Shift key 68H
CtrlAltPad8              EQUATE(0668H)  ! Ctrl+Alt key 68H
KeyPad9                  EQUATE(0069H)  ! key 69H
ShiftPad9                EQUATE(0169H)  ! Shift key 69H
CtrlPad9                 EQUATE(0269H)  ! Ctrl key 69H
AltPad9                  EQUATE(0469H)  ! Alt key 69H
CtrlShiftPad9            EQUATE(0369H)  ! Ctrl+Shift key 69H
AltShiftPad9             EQUATE(0569H)  ! Alt+Shift key 69H
CtrlAltPad9              EQUATE(0669H)  ! Ctrl+Alt key 69H
MouseLeft                EQUATE(0001H)  ! mouse 01H
ShiftMouseLeft           EQUATE(0101H)  ! Shift mouse 01H
CtrlMouseLeft            EQUATE(0201H)  ! Ctrl mouse 01H
AltMouseLeft             EQUATE(0401H)  ! Alt mouse 01H
CtrlShiftMouseLeft       EQUATE(0301H)  ! Ctrl+Shift mouse 01H
AltShiftMouseLeft        EQUATE(0501H)  ! Alt+Shift mouse 01H
CtrlAltMouseLeft         EQUATE(0601H)  ! Ctrl+Alt mouse 01H
MouseRight               EQUATE(0002H)  ! mouse 02H
ShiftMouseRight          EQUATE(0102H)  ! Shift mouse 02H
CtrlMouseRight           EQUATE(0202H)  ! Ctrl mouse 02H
AltMouseRight            EQUATE(0402H)  ! Alt mouse 02H
CtrlShiftMouseRight      EQUATE(0302H)  ! Ctrl+Shift mouse 02H
AltShiftMouseRight       EQUATE(0502H)  ! Alt+Shift mouse 02H
CtrlAltMouseRight        EQUATE(0602H)  ! Ctrl+Alt mouse 02H
MouseCenter              EQUATE(0003H)  ! mouse 03H
ShiftMouseCenter         EQUATE(0103H)  ! Shift mouse 03H
CtrlMouseCenter          EQUATE(0203H)  ! Ctrl mouse 03H
AltMouseCenter           EQUATE(0403H)  ! Alt mouse 03H
CtrlShiftMouseCenter     EQUATE(0303H)  ! Ctrl+Shift mouse 03H
AltShiftMouseCenter      EQUATE(0503H)  ! Alt+Shift mouse 03H
CtrlAltMouseCenter       EQUATE(0603H)  ! Ctrl+Alt mouse 03H
MouseLeft2               EQUATE(0005H)  ! mouse 05H
ShiftMouseLeft2          EQUATE(0105H)  ! Shift mouse 05H
CtrlMouseLeft2           EQUATE(0205H)  ! Ctrl mouse 05H
AltMouseLeft2            EQUATE(0405H)  ! Alt mouse 05H
CtrlShiftMouseLeft2      EQUATE(0305H)  ! Ctrl+Shift mouse 05H
AltShiftMouseLeft2       EQUATE(0505H)  ! Alt+Shift mouse 05H
CtrlAltMouseLeft2        EQUATE(0605H)  ! Ctrl+Alt mouse 05H
MouseRight2              EQUATE(0006H)  ! mouse 06H
ShiftMouseRight2         EQUATE(0106H)  ! Shift mouse 06H
CtrlMouseRight2          EQUATE(0206H)  ! Ctrl mouse 06H
AltMouseRight2           EQUATE(0406H)  ! Alt mouse 06H
CtrlShiftMouseRight2     EQUATE(0306H)  ! Ctrl+Shift mouse 06H
AltShiftMouseRight2      EQUATE(0506H)  ! Alt+Shift mouse 06H
CtrlAltMouseRight2       EQUATE(0606H)  ! Ctrl+Alt mouse 06H
MouseCenter2             EQUATE(0007H)  ! mouse 07H
ShiftMouseCenter2        EQUATE(0107H)  ! Shift mouse 07H
CtrlMouseCenter2         EQUATE(0207H)  ! Ctrl mouse 07H
AltMouseCenter2          EQUATE(0407H)  ! Alt mouse 07H
CtrlShiftMouseCenter2    EQUATE(0307H)  ! Ctrl+Shift mouse 07H
AltShiftMouseCenter2     EQUATE(0507H)  ! Alt+Shift mouse 07H
CtrlAltMouseCenter2      EQUATE(0607H)  ! Ctrl+Alt mouse 07H
CapsLockKey              EQUATE(0014H)  ! key 14H
MouseLeftUp              EQUATE(0081H)  ! mouse 81H
MouseRightUp             EQUATE(0082H)  ! mouse 82H
MouseCenterUp            EQUATE(0083H)  ! mouse 83H
