<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About</source>
        <translation>Om</translation>
    </message>
    <message>
        <source>ABOUT</source>
        <translation>OM</translation>
    </message>
    <message>
        <source>Welcome to Talvora. To find out more visit our &lt;a href=&apos;#&apos;&gt;website&lt;/a&gt;.</source>
        <translation>Välkommen till Talvora. Besök vår &lt;a href=&apos;#&apos;&gt;webbplats&lt;/a&gt; om du vill veta mer.</translation>
    </message>
    <message>
        <source>Licence details</source>
        <translation>Licensinformation</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
</context>
<context>
    <name>AccountsFlow</name>
    <message>
        <source>Select accounts...</source>
        <translation>Välj konton...</translation>
    </message>
</context>
<context>
    <name>AllCallersList</name>
    <message>
        <source>QUEUE NAME</source>
        <translation>KÖNAMN</translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation>NUMMER</translation>
    </message>
    <message>
        <source>QUEUE TIME</source>
        <translation>KÖTID</translation>
    </message>
    <message>
        <source>ACTIONS</source>
        <translation>ÅTGÄRDER</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Ta samtalet</translation>
    </message>
</context>
<context>
    <name>AuthorisationWindow</name>
    <message>
        <source>LANGUAGE CHANGE</source>
        <translation>BYTE AV SPRÅK</translation>
    </message>
    <message>
        <source>This action will take effect after program restart. Would you like to do that now?</source>
        <translation>Ändringen börjar gälla när programmet startas om. Vill du starta om det nu?</translation>
    </message>
    <message>
        <source>HOST</source>
        <translation>VÄRD</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>Testar...</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testa</translation>
    </message>
    <message>
        <source>LOGIN</source>
        <translation>ANVÄNDARNAMN</translation>
    </message>
    <message>
        <source>Optional...</source>
        <translation>Valfritt...</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>LÖSENORD</translation>
    </message>
    <message>
        <source>System settings</source>
        <translation>Systeminställningar</translation>
    </message>
    <message>
        <source>WRONG USERNAME OR PASSWORD</source>
        <translation>FEL ANVÄNDARNAMN ELLER LÖSENORD</translation>
    </message>
    <message>
        <source>Save encrypted password</source>
        <translation>Spara krypterat lösenord</translation>
    </message>
    <message>
        <source>Login automatically</source>
        <translation>Logga in automatiskt</translation>
    </message>
    <message>
        <source>Cannot reach the server</source>
        <translation>Servern går inte att nå</translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation>Proxyinställningar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Logga in</translation>
    </message>
</context>
<context>
    <name>AutomationAccordion</name>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
</context>
<context>
    <name>AutomationPreferences</name>
    <message>
        <source>Removing Automation Item</source>
        <translation>Ta bort automatisering</translation>
    </message>
    <message>
        <source>Would you like to remove this item for sure?</source>
        <translation>Vill du verkligen ta bort det här objektet?</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatisering</translation>
    </message>
    <message>
        <source>Variables: $(REMOTE_NUMBER), $(REMOTE_NAME), $(INCOMING_PSTN_NUMBER), $(INCOMING_DIVERSION_NUMBER)</source>
        <translation>Variabler: $(REMOTE_NUMBER), $(REMOTE_NAME), $(INCOMING_PSTN_NUMBER), $(INCOMING_DIVERSION_NUMBER)</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>ÖPPNA</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Webbsida</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Kopiera till urklipp</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAMN</translation>
    </message>
    <message>
        <source>OPEN WEB URL</source>
        <translation>ÖPPNA WEBBADRESS</translation>
    </message>
    <message>
        <source>PROGRAM</source>
        <translation>PROGRAM</translation>
    </message>
    <message>
        <source>STARTUP PARAM.</source>
        <translation>STARTPARAM.</translation>
    </message>
    <message>
        <source>View on call tab</source>
        <translation>Visa på samtalsfliken</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Lägg till ny</translation>
    </message>
</context>
<context>
    <name>AvatarEditor</name>
    <message>
        <source>Choose image file</source>
        <translation>Välj bildfil</translation>
    </message>
    <message>
        <source>Image file (*.png *.jpg *.gif)</source>
        <translation>Bildfil (*.png *.jpg *.gif)</translation>
    </message>
    <message>
        <source>New upload</source>
        <translation>Ny fil</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AvatarsGrid</name>
    <message>
        <source>Disable avatar</source>
        <translation>Stäng av avatar</translation>
    </message>
    <message>
        <source>Add new avatar file</source>
        <translation>Lägg till ny avatarfil</translation>
    </message>
</context>
<context>
    <name>BRANDING</name>
    <message>
        <source>$ADMINISTRATION_URL</source>
        <translation>https://localhost:8443/admin</translation>
    </message>
    <message>
        <source>$MANUALS_URL</source>
        <translation>https://localhost:8443/manuals</translation>
    </message>
    <message>
        <source>$SUPPORT_URL</source>
        <translation>https://localhost:8443/support</translation>
    </message>
</context>
<context>
    <name>CallTab</name>
    <message>
        <source>Add contact</source>
        <translation>Lägg till kontakt</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Okänd</translation>
    </message>
    <message>
        <source>Hold call</source>
        <translation>Sätt samtalet i vänteläge</translation>
    </message>
    <message>
        <source>Call keypad</source>
        <translation>Knappsats</translation>
    </message>
    <message>
        <source>Call recording</source>
        <translation>Samtalsinspelning</translation>
    </message>
    <message>
        <source>Mute microphone</source>
        <translation>Stäng av mikrofonen</translation>
    </message>
    <message>
        <source>Sound off/on</source>
        <translation>Ljud av/på</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatisering</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Koppla</translation>
    </message>
    <message>
        <source>Move call to another device</source>
        <translation>Flytta samtalet till en annan enhet</translation>
    </message>
    <message>
        <source>Answer with default device</source>
        <translation>Svara med standardenheten</translation>
    </message>
    <message>
        <source>Answer with choosen device</source>
        <translation>Svara med vald enhet</translation>
    </message>
    <message>
        <source>Hangup</source>
        <translation>Lägg på</translation>
    </message>
    <message>
        <source>Hangup choosen device</source>
        <translation>Lägg på med vald enhet</translation>
    </message>
</context>
<context>
    <name>CallWindow</name>
    <message>
        <source>Incoming call</source>
        <translation>Inkommande samtal</translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation>OKÄND</translation>
    </message>
    <message>
        <source>Hangup</source>
        <translation>Lägg på</translation>
    </message>
    <message>
        <source>Hangup choosen device</source>
        <translation>Lägg på med vald enhet</translation>
    </message>
    <message>
        <source>Answer with default device</source>
        <translation>Svara med standardenheten</translation>
    </message>
    <message>
        <source>Answer with choosen device</source>
        <translation>Svara med vald enhet</translation>
    </message>
</context>
<context>
    <name>CallsHistoryList</name>
    <message>
        <source>Make a transfer</source>
        <translation>Koppla samtalet</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>Ring</translation>
    </message>
</context>
<context>
    <name>CallsInCueList</name>
    <message>
        <source>Pickup call</source>
        <translation>Ta samtalet</translation>
    </message>
</context>
<context>
    <name>ChangePasswordWindow</name>
    <message>
        <source>Change password</source>
        <translation>Byt lösenord</translation>
    </message>
    <message>
        <source>Password is to simple. Don&apos;t use only digits, minium 6 characters</source>
        <translation>Lösenordet är för enkelt. Använd inte bara siffror och minst 6 tecken.</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>LÖSENORD</translation>
    </message>
    <message>
        <source>RETYPE PASSWORD</source>
        <translation>UPPREPA LÖSENORDET</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
</context>
<context>
    <name>ChatMembersList</name>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chatta</translation>
    </message>
</context>
<context>
    <name>ConnectionPreferences</name>
    <message>
        <source>Proxy settings</source>
        <translation>Proxyinställningar</translation>
    </message>
    <message>
        <source>HOST</source>
        <translation>VÄRD</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>Testar...</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testa</translation>
    </message>
    <message>
        <source>LOGIN</source>
        <translation>ANVÄNDARNAMN</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Valfritt</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>LÖSENORD</translation>
    </message>
    <message>
        <source>System settings</source>
        <translation>Systeminställningar</translation>
    </message>
</context>
<context>
    <name>ContactCreator</name>
    <message>
        <source>Create contact</source>
        <translation>Skapa kontakt</translation>
    </message>
    <message>
        <source>Are you sure that you want to add this user to your contacts?</source>
        <translation>Vill du verkligen lägga till användaren bland dina kontakter?</translation>
    </message>
    <message>
        <source>Contact has been created</source>
        <translation>Kontakten har skapats</translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>CONTACT NAME</source>
        <translation>KONTAKTNAMN</translation>
    </message>
    <message>
        <source>HOME NUMBER</source>
        <translation>HEMNUMMER</translation>
    </message>
    <message>
        <source>Add home number</source>
        <translation>Lägg till hemnummer</translation>
    </message>
    <message>
        <source>WORK NUMBER</source>
        <translation>ARBETSNUMMER</translation>
    </message>
    <message>
        <source>Add work number</source>
        <translation>Lägg till arbetsnummer</translation>
    </message>
    <message>
        <source>MOBILE NUMBER</source>
        <translation>MOBILNUMMER</translation>
    </message>
    <message>
        <source>Add mobile number</source>
        <translation>Lägg till mobilnummer</translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation>NUMMER</translation>
    </message>
    <message>
        <source>Add number</source>
        <translation>Lägg till nummer</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>E-POST</translation>
    </message>
    <message>
        <source>Add email</source>
        <translation>Lägg till e-post</translation>
    </message>
    <message>
        <source>SEARCH TAG</source>
        <translation>SÖKTAGG</translation>
    </message>
    <message>
        <source>Common contact</source>
        <translation>Gemensam kontakt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Skapa</translation>
    </message>
</context>
<context>
    <name>ContactDelegate</name>
    <message>
        <source>Ends at %1</source>
        <translation>Slutar %1</translation>
    </message>
    <message>
        <source>Starts at %1</source>
        <translation>Börjar %1</translation>
    </message>
    <message>
        <source>Until further notice</source>
        <translation>Tills vidare</translation>
    </message>
    <message>
        <source>Removing Contact</source>
        <translation>Ta bort kontakt</translation>
    </message>
    <message>
        <source>Are you sure you would like to remove this contact?</source>
        <translation>Vill du verkligen ta bort den här kontakten?</translation>
    </message>
    <message>
        <source>Pick up the call</source>
        <translation>Ta samtalet</translation>
    </message>
    <message>
        <source>Wait for idle status</source>
        <translation>Vänta tills ledig</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation>Ta bort från listan</translation>
    </message>
    <message>
        <source>Add to queue</source>
        <translation>Lägg till i kö</translation>
    </message>
    <message>
        <source>Remove from favourites</source>
        <translation>Ta bort från favoriter</translation>
    </message>
    <message>
        <source>Add to favourites</source>
        <translation>Lägg till i favoriter</translation>
    </message>
    <message>
        <source>Start chat</source>
        <translation>Starta chatt</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Add to current chat</source>
        <translation>Lägg till i aktuell chatt</translation>
    </message>
    <message>
        <source>Send email</source>
        <translation>Skicka e-post</translation>
    </message>
    <message>
        <source>Wait for the user, then transfer the call</source>
        <translation>Vänta på användaren och koppla sedan samtalet</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Ring</translation>
    </message>
</context>
<context>
    <name>ContactsGrid</name>
    <message>
        <source>Expand folders list</source>
        <translation>Visa mapplistan</translation>
    </message>
    <message>
        <source>Hide extended contact grid</source>
        <translation>Dölj kontaktrutnätet</translation>
    </message>
</context>
<context>
    <name>ContactsList</name>
    <message>
        <source>Contacts</source>
        <translation>Kontakter</translation>
    </message>
    <message>
        <source>Show contacts in grid</source>
        <translation>Visa kontakter i rutnät</translation>
    </message>
</context>
<context>
    <name>ContactsViewButtons</name>
    <message>
        <source>Enable/Disable slim mode</source>
        <translation>Slå på/av smalt läge</translation>
    </message>
    <message>
        <source>Create contact</source>
        <translation>Skapa kontakt</translation>
    </message>
</context>
<context>
    <name>DaysSelector</name>
    <message>
        <source>Mon</source>
        <translation>Mån</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Tis</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Ons</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Tor</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fre</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Lör</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Sön</translation>
    </message>
</context>
<context>
    <name>DownloadProgressWindow</name>
    <message>
        <source>Cancel download</source>
        <translation>Avbryt nedladdning</translation>
    </message>
    <message>
        <source>Are you sure that you want to cancel downloading update?</source>
        <translation>Är du säker på att du vill avbryta nedladdningen av uppdateringen?</translation>
    </message>
    <message>
        <source>Downloading update</source>
        <translation>Laddar ner uppdatering</translation>
    </message>
    <message>
        <source>DOWNLOADING UPDATES (%1 of %2)</source>
        <translation>LADDAR NER UPPDATERINGAR (%1 av %2)</translation>
    </message>
    <message>
        <source>Time remaining: About %1</source>
        <translation>Återstående tid: ungefär %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>FileIO</name>
    <message>
        <source>Unable to open the file</source>
        <translation>Det gick inte att öppna filen</translation>
    </message>
</context>
<context>
    <name>GeneralPreferences</name>
    <message>
        <source>Application</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Start windowed</source>
        <translation>Starta i fönster</translation>
    </message>
    <message>
        <source>Start fullscreen</source>
        <translation>Starta i helskärm</translation>
    </message>
    <message>
        <source>Start minimized</source>
        <translation>Starta minimerad</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>Minimera till meddelandefältet</translation>
    </message>
    <message>
        <source>Minimize on close</source>
        <translation>Minimera vid stängning</translation>
    </message>
    <message>
        <source>Execute on system start</source>
        <translation>Starta när systemet startar</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Alltid överst</translation>
    </message>
    <message>
        <source>Raise on voicemail</source>
        <translation>Visa fönstret vid nytt röstmeddelande</translation>
    </message>
    <message>
        <source>Raise on contact is available</source>
        <translation>Visa fönstret när en kontakt blir tillgänglig</translation>
    </message>
    <message>
        <source>Raise on chat message</source>
        <translation>Visa fönstret vid chattmeddelande</translation>
    </message>
    <message>
        <source>Raise on incoming call</source>
        <translation>Visa fönstret vid inkommande samtal</translation>
    </message>
    <message>
        <source>Show popup on incoming call</source>
        <translation>Visa popup-fönster vid inkommande samtal</translation>
    </message>
    <message>
        <source>Always show schedule information on a user</source>
        <translation>Visa alltid schemainformation för användare</translation>
    </message>
    <message>
        <source>Minimize on end call</source>
        <translation>Minimera när samtalet avslutas</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allmänt</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>SPRÅK</translation>
    </message>
    <message>
        <source>THEME</source>
        <translation>TEMA</translation>
    </message>
    <message>
        <source>LAYOUT DIRECTION</source>
        <translation>LAYOUTRIKTNING</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisk</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vänster</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Höger</translation>
    </message>
    <message>
        <source>Contact list</source>
        <translation>Kontaktlista</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Kolumner</translation>
    </message>
    <message>
        <source>UI scale</source>
        <translation>Gränssnittsskala</translation>
    </message>
    <message>
        <source>SCALE RATIO</source>
        <translation>SKALFAKTOR</translation>
    </message>
    <message>
        <source>Select automatically</source>
        <translation>Välj automatiskt</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Search history</source>
        <translation>Sök i historiken</translation>
    </message>
    <message>
        <source>History cleaning</source>
        <translation>Rensa historiken</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all history entries?</source>
        <translation>Vill du verkligen ta bort alla poster i historiken?</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>VISA</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alla</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Utgående</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Inkommande</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Missade</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>Interna</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>Unavailable</source>
        <translation>Ej tillgängligt</translation>
    </message>
    <message>
        <source>Congestion</source>
        <translation>Överbelastning</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Ogiltigt</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Upptaget</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Avbrutet</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Inget svar</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Besvarat</translation>
    </message>
    <message>
        <source>You left a voicemail</source>
        <translation>Du lämnade ett röstmeddelande</translation>
    </message>
    <message>
        <source>Someone left you a voicemail</source>
        <translation>Någon lämnade ett röstmeddelande till dig</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Okänt</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Tidpunkt</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Längd</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Removing entry</source>
        <translation>Ta bort post</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove this entry?</source>
        <translation>Vill du verkligen ta bort den här posten?</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Add as contact</source>
        <translation>Lägg till som kontakt</translation>
    </message>
</context>
<context>
    <name>HotkeyButton</name>
    <message>
        <source>Waiting for keypress...</source>
        <translation>Tryck på en tangent...</translation>
    </message>
</context>
<context>
    <name>HotkeysPreferences</name>
    <message>
        <source>Enabled</source>
        <translation>Aktiverade</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Kortkommandon</translation>
    </message>
    <message>
        <source>ANSWER CALL</source>
        <translation>BESVARA SAMTAL</translation>
    </message>
    <message>
        <source>BLIND TRANSFER</source>
        <translation>DIREKTKOPPLING</translation>
    </message>
    <message>
        <source>ATTENDANT TRANSFER</source>
        <translation>KOPPLING MED FÖRFRÅGAN</translation>
    </message>
    <message>
        <source>MARK TO DIAL</source>
        <translation>MARKERA OCH RING</translation>
    </message>
    <message>
        <source>HANGUP</source>
        <translation>LÄGG PÅ</translation>
    </message>
    <message>
        <source>PARK</source>
        <translation>PARKERA</translation>
    </message>
    <message>
        <source>MAKE CALL</source>
        <translation>RING</translation>
    </message>
    <message>
        <source>FULL SCREEN</source>
        <translation>HELSKÄRM</translation>
    </message>
</context>
<context>
    <name>LogsPreferences</name>
    <message>
        <source>Logs</source>
        <translation>Loggar</translation>
    </message>
    <message>
        <source>Upload log</source>
        <translation>Ladda upp logg</translation>
    </message>
</context>
<context>
    <name>MainMenuAccounts</name>
    <message>
        <source>Call with</source>
        <translation>Ring med</translation>
    </message>
</context>
<context>
    <name>MainMenuBar</name>
    <message>
        <source>OPTIONS</source>
        <translation>ALTERNATIV</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>VISA</translation>
    </message>
    <message>
        <source>ACCOUNTS</source>
        <translation>KONTON</translation>
    </message>
    <message>
        <source>NUMBERS</source>
        <translation>NUMMER</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>HJÄLP</translation>
    </message>
</context>
<context>
    <name>MainMenuHelp</name>
    <message>
        <source>Administration</source>
        <translation>Administration</translation>
    </message>
    <message>
        <source>Manuals</source>
        <translation>Handböcker</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Om</translation>
    </message>
</context>
<context>
    <name>MainMenuNumbers</name>
    <message>
        <source>Outgoing number</source>
        <translation>Utgående nummer</translation>
    </message>
</context>
<context>
    <name>MainMenuOptions</name>
    <message>
        <source>Preferences</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Logga ut</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Anslut</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>Closing application...</source>
        <translation>Programmet avslutas...</translation>
    </message>
</context>
<context>
    <name>MainMenuView</name>
    <message>
        <source>Sort contact list by</source>
        <translation>Sortera kontakter efter</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Förnamn</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Efternamn</translation>
    </message>
    <message>
        <source>Group contacts</source>
        <translation>Gruppera kontakter</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nej</translation>
    </message>
    <message>
        <source>Display contacts in</source>
        <translation>Visa kontakter i</translation>
    </message>
    <message>
        <source>Slim mode</source>
        <translation>Kompakt läge</translation>
    </message>
    <message>
        <source>Standard mode</source>
        <translation>Standardläge</translation>
    </message>
    <message>
        <source>Window options</source>
        <translation>Fönsteralternativ</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Helskärm</translation>
    </message>
</context>
<context>
    <name>MainProfileTab</name>
    <message>
        <source>Edit profile</source>
        <translation>Redigera profil</translation>
    </message>
    <message>
        <source>What am I doing?</source>
        <translation>Vad gör jag just nu?</translation>
    </message>
</context>
<context>
    <name>MembersList</name>
    <message>
        <source>Resume agent</source>
        <translation>Återuppta agenten</translation>
    </message>
    <message>
        <source>Pause agent</source>
        <translation>Pausa agenten</translation>
    </message>
    <message>
        <source>Remove agent</source>
        <translation>Ta bort agenten</translation>
    </message>
    <message>
        <source>Removing agent</source>
        <translation>Ta bort agent</translation>
    </message>
    <message>
        <source>Are you sure you wan&apos;t to remove this agent?</source>
        <translation>Vill du verkligen ta bort den här agenten?</translation>
    </message>
</context>
<context>
    <name>MessageWindow</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>NotificationsPreferences</name>
    <message>
        <source>Notifications</source>
        <translation>Aviseringar</translation>
    </message>
    <message>
        <source>A contact comes online</source>
        <translation>En kontakt kommer online</translation>
    </message>
    <message>
        <source>A chat message is recieved</source>
        <translation>Ett chattmeddelande tas emot</translation>
    </message>
    <message>
        <source>There is an incoming call</source>
        <translation>Ett samtal kommer in</translation>
    </message>
    <message>
        <source>There is a new voicemail</source>
        <translation>Ett nytt röstmeddelande har kommit</translation>
    </message>
    <message>
        <source>New call in queue</source>
        <translation>Nytt samtal i kön</translation>
    </message>
    <message>
        <source>Play sound when a chat message is received</source>
        <translation>Spela upp ett ljud när ett chattmeddelande tas emot</translation>
    </message>
    <message>
        <source>Blink window when a chat message is received</source>
        <translation>Blinka med fönstret när ett chattmeddelande tas emot</translation>
    </message>
</context>
<context>
    <name>Organizer</name>
    <message>
        <source>Close scheduler</source>
        <translation>Stäng kalendern</translation>
    </message>
    <message>
        <source>January</source>
        <translation>januari</translation>
    </message>
    <message>
        <source>February</source>
        <translation>februari</translation>
    </message>
    <message>
        <source>March</source>
        <translation>mars</translation>
    </message>
    <message>
        <source>April</source>
        <translation>april</translation>
    </message>
    <message>
        <source>May</source>
        <translation>maj</translation>
    </message>
    <message>
        <source>June</source>
        <translation>juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>augusti</translation>
    </message>
    <message>
        <source>September</source>
        <translation>september</translation>
    </message>
    <message>
        <source>October</source>
        <translation>oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>november</translation>
    </message>
    <message>
        <source>December</source>
        <translation>december</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>General</source>
        <translation>Allmänt</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Aviseringar</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ljud</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Kortkommandon</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Uppdateringar</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Loggar</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Anslutning</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatisering</translation>
    </message>
    <message>
        <source>Changes has been saved...</source>
        <translation>Ändringarna har sparats...</translation>
    </message>
    <message>
        <source>Change language</source>
        <translation>Byt språk</translation>
    </message>
    <message>
        <source>This action will take effect after program restart. Would you like to do that now?</source>
        <translation>Ändringen börjar gälla när programmet startas om. Vill du starta om det nu?</translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation>Stäng inställningarna</translation>
    </message>
</context>
<context>
    <name>ProfileAndCallsView</name>
    <message>
        <source>default</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>forced</source>
        <translation>tvingad</translation>
    </message>
    <message>
        <source>scheduled</source>
        <translation>schemalagd</translation>
    </message>
    <message>
        <source>Own profile tab</source>
        <translation>Flik för egen profil</translation>
    </message>
    <message>
        <source>Cancel schedule</source>
        <translation>Avbryt schemat</translation>
    </message>
    <message>
        <source>Show profiles selector</source>
        <translation>Visa profilväljaren</translation>
    </message>
    <message>
        <source>Transfer to this call</source>
        <translation>Koppla till det här samtalet</translation>
    </message>
    <message>
        <source>End call</source>
        <translation>Avsluta samtalet</translation>
    </message>
</context>
<context>
    <name>ProfileDetails</name>
    <message>
        <source>Close preferences</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>FIRST NAME</source>
        <translation>FÖRNAMN</translation>
    </message>
    <message>
        <source>CONTACT NAME</source>
        <translation>KONTAKTNAMN</translation>
    </message>
    <message>
        <source>LAST NAME</source>
        <translation>EFTERNAMN</translation>
    </message>
    <message>
        <source>EXTENSION</source>
        <translation>ANKNYTNING</translation>
    </message>
    <message>
        <source>NOTE</source>
        <translation>ANTECKNING</translation>
    </message>
    <message>
        <source>OFFICE NUMBER</source>
        <translation>KONTORSNUMMER</translation>
    </message>
    <message>
        <source>Add work number</source>
        <translation>Lägg till arbetsnummer</translation>
    </message>
    <message>
        <source>MOBILE NUMBER</source>
        <translation>MOBILNUMMER</translation>
    </message>
    <message>
        <source>Add mobile number</source>
        <translation>Lägg till mobilnummer</translation>
    </message>
    <message>
        <source>HOME NUMBER</source>
        <translation>HEMNUMMER</translation>
    </message>
    <message>
        <source>Add home number</source>
        <translation>Lägg till hemnummer</translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation>NUMMER</translation>
    </message>
    <message>
        <source>Add number</source>
        <translation>Lägg till nummer</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>E-POST</translation>
    </message>
    <message>
        <source>Add new email</source>
        <translation>Lägg till ny e-post</translation>
    </message>
    <message>
        <source>TAGS</source>
        <translation>TAGGAR</translation>
    </message>
    <message>
        <source>Add new tag</source>
        <translation>Lägg till ny tagg</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Gemensam</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Redigera</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>ProfilesSelector</name>
    <message>
        <source>Go to scheduler</source>
        <translation>Gå till schemaläggaren</translation>
    </message>
</context>
<context>
    <name>QueueDetails</name>
    <message>
        <source>Close queue details module</source>
        <translation>Stäng ködetaljerna</translation>
    </message>
    <message>
        <source>CALLS IN QUEUE</source>
        <translation>SAMTAL I KÖ</translation>
    </message>
    <message>
        <source>LONGEST QUEUE TIME</source>
        <translation>LÄNGSTA KÖTID</translation>
    </message>
    <message>
        <source>AVAILIBLE / LOGGED IN</source>
        <translation>TILLGÄNGLIGA / INLOGGADE</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>AVERAGE QUEUE TIME</source>
        <translation>GENOMSNITTLIG KÖTID</translation>
    </message>
    <message>
        <source>ANSWERED / TOTAL CALLS</source>
        <translation>BESVARADE / ALLA SAMTAL</translation>
    </message>
    <message>
        <source>SERVICE LEVEL</source>
        <translation>SERVICENIVÅ</translation>
    </message>
    <message>
        <source>AGENTS</source>
        <translation>AGENTER</translation>
    </message>
</context>
<context>
    <name>Queues</name>
    <message>
        <source>Queues</source>
        <translation>Köer</translation>
    </message>
    <message>
        <source>Global queues overview</source>
        <translation>Översikt över alla köer</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Återuppta</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Logga ut</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Logga in</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Call from device</source>
        <translation>Ring från enhet</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Koppla</translation>
    </message>
</context>
<context>
    <name>QueuesCallersOverview</name>
    <message>
        <source>Incoming queue calls</source>
        <translation>Inkommande kösamtal</translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation>Stäng</translation>
    </message>
</context>
<context>
    <name>ReconnectBar</name>
    <message>
        <source>Connection to server lost - &lt;u&gt;connect&lt;/u&gt;</source>
        <translation>Anslutningen till servern bröts - &lt;u&gt;anslut&lt;/u&gt;</translation>
    </message>
</context>
<context>
    <name>Recordings</name>
    <message>
        <source>Search recordings</source>
        <translation>Sök inspelningar</translation>
    </message>
    <message>
        <source>Recordings cleaning</source>
        <translation>Rensa inspelningar</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all recording entries?</source>
        <translation>Vill du verkligen ta bort alla inspelningar?</translation>
    </message>
</context>
<context>
    <name>RecordsList</name>
    <message>
        <source>Set a file name</source>
        <translation>Ange ett filnamn</translation>
    </message>
    <message>
        <source>Sound file (*.mp3)</source>
        <translation>Ljudfil (*.mp3)</translation>
    </message>
    <message>
        <source>Sound file (*.wav)</source>
        <translation>Ljudfil (*.wav)</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Inkommande</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Utgående</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Okänd</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Tidpunkt</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spela upp</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Removing entry</source>
        <translation>Ta bort post</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove this entry?</source>
        <translation>Vill du verkligen ta bort den här posten?</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Ladda ner</translation>
    </message>
</context>
<context>
    <name>RecordsListFooter</name>
    <message>
        <source>Search mode</source>
        <translation>Sökläge</translation>
    </message>
    <message>
        <source>No more data</source>
        <translation>Inga fler data</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Läser in data...</translation>
    </message>
</context>
<context>
    <name>RecordsPage</name>
    <message>
        <source>Close preferences</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Sök</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Ta bort alla</translation>
    </message>
</context>
<context>
    <name>RoomTab</name>
    <message>
        <source>No more data</source>
        <translation>Inga fler data</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Läser in data...</translation>
    </message>
    <message>
        <source>Send message via sms</source>
        <translation>Skicka meddelandet som sms</translation>
    </message>
    <message>
        <source>Expand/Collapse members list</source>
        <translation>Visa/dölj medlemslistan</translation>
    </message>
    <message>
        <source>Leave room</source>
        <translation>Lämna rummet</translation>
    </message>
    <message>
        <source>Leaving room</source>
        <translation>Lämna rummet</translation>
    </message>
    <message>
        <source>Are you sure that you want leave this room?</source>
        <translation>Vill du verkligen lämna det här rummet?</translation>
    </message>
</context>
<context>
    <name>ScheduleCreator</name>
    <message>
        <source>No repeat</source>
        <translation>Upprepa inte</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Dagligen</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Varje vecka</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Varje månad</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Varje år</translation>
    </message>
    <message>
        <source>Schedule profile</source>
        <translation>Schemalägg profil</translation>
    </message>
    <message>
        <source>PROFILE SELECTOR</source>
        <translation>PROFILVAL</translation>
    </message>
    <message>
        <source>SET DESCRIPTION</source>
        <translation>ANGE BESKRIVNING</translation>
    </message>
    <message>
        <source>What am I doing?</source>
        <translation>Vad gör jag?</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Från</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Timme</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minut</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Till</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Alternativ</translation>
    </message>
    <message>
        <source>REPEAT EVERY</source>
        <translation>UPPREPA VARJE</translation>
    </message>
    <message>
        <source>DAY</source>
        <translation>DAG</translation>
    </message>
    <message>
        <source>WEEK</source>
        <translation>VECKA</translation>
    </message>
    <message>
        <source>MONTH</source>
        <translation>MÅNAD</translation>
    </message>
    <message>
        <source>END REPEATING AFTER</source>
        <translation>SLUTA UPPREPA EFTER</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Verkställ</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Call / Search</source>
        <translation>Ring / Sök</translation>
    </message>
    <message>
        <source>Make a transfer</source>
        <translation>Koppla samtalet</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Calls history list</source>
        <translation>Samtalshistorik</translation>
    </message>
</context>
<context>
    <name>SoundPreferences</name>
    <message>
        <source>Audio Devices</source>
        <translation>Ljudenheter</translation>
    </message>
    <message>
        <source>INPUT DEVICE</source>
        <translation>INGÅNGSENHET</translation>
    </message>
    <message>
        <source>OUTPUT DEVICE</source>
        <translation>UTGÅNGSENHET</translation>
    </message>
    <message>
        <source>Play disconnect sound</source>
        <translation>Spela upp ljud när samtalet kopplas ned</translation>
    </message>
    <message>
        <source>Play waiting sound</source>
        <translation>Spela upp vänteljud</translation>
    </message>
    <message>
        <source>RINGING DEVICE</source>
        <translation>ENHET FÖR RINGSIGNAL</translation>
    </message>
    <message>
        <source>Play ringing sound</source>
        <translation>Spela upp ringsignal</translation>
    </message>
    <message>
        <source>HEADSET - RESTART REQUIRED</source>
        <translation>HEADSET - OMSTART KRÄVS</translation>
    </message>
    <message>
        <source>Refresh devices</source>
        <translation>Uppdatera enheter</translation>
    </message>
    <message>
        <source>Devices refreshed</source>
        <translation>Enheterna har uppdaterats</translation>
    </message>
</context>
<context>
    <name>TimeSelector</name>
    <message>
        <source>Activating profile...</source>
        <translation>Aktiverar profil...</translation>
    </message>
    <message>
        <source>Creating schedule...</source>
        <translation>Skapar schema...</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Alltid</translation>
    </message>
    <message>
        <source>15 m</source>
        <translation>15 min</translation>
    </message>
    <message>
        <source>30 m</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>45 m</source>
        <translation>45 min</translation>
    </message>
    <message>
        <source>1 h</source>
        <translation>1 tim</translation>
    </message>
    <message>
        <source>h</source>
        <translation>tim</translation>
    </message>
    <message>
        <source>m</source>
        <translation>min</translation>
    </message>
</context>
<context>
    <name>TopMenuBar</name>
    <message>
        <source>Toggle chat</source>
        <translation>Visa eller dölj chatten</translation>
    </message>
    <message>
        <source>Toggle recordings</source>
        <translation>Visa eller dölj inspelningar</translation>
    </message>
    <message>
        <source>Toggle voicemails</source>
        <translation>Visa eller dölj röstmeddelanden</translation>
    </message>
    <message>
        <source>Toggle call history</source>
        <translation>Visa eller dölj samtalshistoriken</translation>
    </message>
    <message>
        <source>Toggle scheduler</source>
        <translation>Visa eller dölj kalendern</translation>
    </message>
    <message>
        <source>Toggle contact grid</source>
        <translation>Visa eller dölj kontaktrutnätet</translation>
    </message>
</context>
<context>
    <name>TransferOptions</name>
    <message>
        <source>Blind transfer</source>
        <translation>Direktkoppling</translation>
    </message>
    <message>
        <source>Attendant transfer</source>
        <translation>Koppling med förfrågan</translation>
    </message>
</context>
<context>
    <name>TransferSelector</name>
    <message>
        <source>Blind transfer</source>
        <translation>Direktkoppling</translation>
    </message>
    <message>
        <source>Attendant transfer</source>
        <translation>Koppling med förfrågan</translation>
    </message>
</context>
<context>
    <name>TransfersDropdown</name>
    <message>
        <source>Make a transfer</source>
        <translation>Koppla samtalet</translation>
    </message>
</context>
<context>
    <name>TriggersFlow</name>
    <message>
        <source>incoming call</source>
        <translation>inkommande samtal</translation>
    </message>
    <message>
        <source>outgoing call</source>
        <translation>utgående samtal</translation>
    </message>
    <message>
        <source>incoming call answer</source>
        <translation>inkommande samtal besvaras</translation>
    </message>
    <message>
        <source>outgoing call answer</source>
        <translation>utgående samtal besvaras</translation>
    </message>
    <message>
        <source>call hangup</source>
        <translation>samtalet avslutas</translation>
    </message>
    <message>
        <source>outgoing no answer</source>
        <translation>utgående samtal utan svar</translation>
    </message>
    <message>
        <source>Select triggers...</source>
        <translation>Välj utlösare...</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Update</source>
        <translation>Uppdatering</translation>
    </message>
    <message>
        <source>A NEW VERSION OF %1 IS AVAILABLE!</source>
        <translation>EN NY VERSION AV %1 FINNS TILLGÄNGLIG!</translation>
    </message>
    <message>
        <source>%1 is now available - you have %2. Would you like to download it now?</source>
        <translation>%1 finns nu tillgänglig - du har %2. Vill du ladda ner den nu?</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Versionsinformation</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Hoppa över denna version</translation>
    </message>
    <message>
        <source>Skipping update</source>
        <translation>Hoppa över uppdatering</translation>
    </message>
    <message>
        <source>Are you sure that you want to skip this update?</source>
        <translation>Är du säker på att du vill hoppa över denna uppdatering?</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Påminn mig senare</translation>
    </message>
    <message>
        <source>Install update</source>
        <translation>Installera uppdatering</translation>
    </message>
</context>
<context>
    <name>UpdatesPreferences</name>
    <message>
        <source>Update</source>
        <translation>Uppdatering</translation>
    </message>
    <message>
        <source>CURRENT VERSION</source>
        <translation>AKTUELL VERSION</translation>
    </message>
    <message>
        <source>BRANCH</source>
        <translation>GREN</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Uppdatera nu</translation>
    </message>
</context>
<context>
    <name>Voicemails</name>
    <message>
        <source>Search voicemails</source>
        <translation>Sök röstmeddelanden</translation>
    </message>
    <message>
        <source>Voicemails cleaning</source>
        <translation>Rensa röstmeddelanden</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all voicemail entries?</source>
        <translation>Vill du verkligen ta bort alla röstmeddelanden?</translation>
    </message>
</context>
<context>
    <name>VolumeLevel</name>
    <message>
        <source>Sound level</source>
        <translation>Ljudnivå</translation>
    </message>
</context>
<context>
    <name>WeekScheduler</name>
    <message>
        <source>Week </source>
        <translation>Vecka </translation>
    </message>
</context>
<context>
    <name>accessManager</name>
    <message>
        <source>You&apos;re not allowed to do that!</source>
        <translation>Du har inte behörighet att göra det!</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service in time; the message was not sent.</source>
        <translation>Tjänsten kunde inte nås i tid; meddelandet skickades inte.</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service in time; the call action was not repeated.</source>
        <translation>Tjänsten kunde inte nås i tid; samtalsåtgärden upprepades inte.</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service; the password was not changed.</source>
        <translation>Tjänsten kunde inte nås; lösenordet ändrades inte.</translation>
    </message>
    <message>
        <source>The service refused the password.</source>
        <translation>Tjänsten godtog inte lösenordet.</translation>
    </message>
    <message>
        <source>The password was not changed; please try again.</source>
        <translation>Lösenordet ändrades inte; försök igen.</translation>
    </message>
</context>
<context>
    <name>authorisation</name>
    <message>
        <source>Couldn&apos;t reach the server. Check your network connection.</source>
        <translation>Servern kunde inte nås. Kontrollera nätverksanslutningen.</translation>
    </message>
</context>
<context>
    <name>call</name>
    <message>
        <source>Off-hook</source>
        <translation>Luren av</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Inkommande samtal</translation>
    </message>
    <message>
        <source>As profile</source>
        <translation>Som profilen</translation>
    </message>
</context>
<context>
    <name>chat</name>
    <message>
        <source>Empty</source>
        <translation>Tom</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Avisering</translation>
    </message>
    <message>
        <source>%1 %2 arrived</source>
        <translation>%1 %2 anslöt</translation>
    </message>
    <message>
        <source> left the room</source>
        <translation> lämnade rummet</translation>
    </message>
</context>
<context>
    <name>contacts</name>
    <message>
        <source>FAVOURITES</source>
        <translation>FAVORITER</translation>
    </message>
    <message>
        <source>USERS</source>
        <translation>ANVÄNDARE</translation>
    </message>
    <message>
        <source>CONTACTS</source>
        <translation>KONTAKTER</translation>
    </message>
    <message>
        <source>is available now</source>
        <translation>är tillgänglig nu</translation>
    </message>
    <message>
        <source>is online</source>
        <translation>är online</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>Dark</source>
        <translation>Mörkt</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Ljust</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>Today</source>
        <translation>Idag</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lost connecton with the server</source>
        <translation>Anslutningen till servern bröts</translation>
    </message>
    <message>
        <source>Lost connection</source>
        <translation>Anslutningen bröts</translation>
    </message>
    <message>
        <source>Lost connection with the server, please reconnect.</source>
        <translation>Anslutningen till servern bröts, anslut igen.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öppna</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Downloading update has been finished. Would you like to install now, or do that later?</source>
        <translation>Uppdateringen har hämtats. Vill du installera den nu eller senare?</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Nu</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Senare</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Avsluta helskärm</translation>
    </message>
    <message>
        <source>Call a number</source>
        <translation>Ring ett nummer</translation>
    </message>
    <message>
        <source>Type of OpenGL API used [system | angle | soft]</source>
        <translation>Typ av OpenGL-gränssnitt som används [system | angle | soft]</translation>
    </message>
</context>
<context>
    <name>preferences</name>
    <message>
        <source>Error</source>
        <translation>Fel</translation>
    </message>
    <message>
        <source>Null channel error when uploading log file</source>
        <translation>Fel vid uppladdning av loggfilen: ingen kanal</translation>
    </message>
    <message>
        <source>Invalid job when uploading log file</source>
        <translation>Fel vid uppladdning av loggfilen: ogiltigt jobb</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Uploading log file finished</source>
        <translation>Loggfilen har laddats upp</translation>
    </message>
    <message>
        <source>Uploading log file failed: </source>
        <translation>Uppladdningen av loggfilen misslyckades: </translation>
    </message>
    <message>
        <source>Connection error when uploading log file</source>
        <translation>Anslutningsfel vid uppladdning av loggfilen</translation>
    </message>
    <message>
        <source>Channel error when uploading log file</source>
        <translation>Kanalfel vid uppladdning av loggfilen</translation>
    </message>
</context>
<context>
    <name>queues</name>
    <message>
        <source>New call in queue &quot;%1&quot;</source>
        <translation>Nytt samtal i kön ”%1”</translation>
    </message>
</context>
<context>
    <name>recordings</name>
    <message>
        <source>Today</source>
        <translation>Idag</translation>
    </message>
</context>
<context>
    <name>sipProxy</name>
    <message>
        <source>Couldn&apos;t make call.</source>
        <translation>Kunde inte ringa samtalet.</translation>
    </message>
    <message>
        <source>Couldn&apos;t answer call.</source>
        <translation>Kunde inte besvara samtalet.</translation>
    </message>
    <message>
        <source>Couldn&apos;t hangup call.</source>
        <translation>Kunde inte avsluta samtalet.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Default Communication Device</source>
        <translation>Standardenhet för kommunikation</translation>
    </message>
</context>
<context>
    <name>updater</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>No new updates available</source>
        <translation>Inga nya uppdateringar tillgängliga</translation>
    </message>
    <message>
        <source>Changelog</source>
        <translation>Ändringslogg</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fel</translation>
    </message>
    <message>
        <source>Could not start update process</source>
        <translation>Kunde inte starta uppdateringen</translation>
    </message>
    <message>
        <source>Downloaded file did not pass validation test</source>
        <translation>Den hämtade filen klarade inte kontrollen</translation>
    </message>
</context>
<context>
    <name>voicemails</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>new voicemail arrived</source>
        <translation>nytt röstmeddelande har kommit</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Idag</translation>
    </message>
</context>
</TS>
