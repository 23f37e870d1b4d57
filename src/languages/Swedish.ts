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
    <name>FileIO</name>
    <message>
        <source>Unable to open the file</source>
        <translation>Det gick inte att öppna filen</translation>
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
    <name>ReconnectBar</name>
    <message>
        <source>Connection to server lost - &lt;u&gt;connect&lt;/u&gt;</source>
        <translation>Anslutningen till servern bröts - &lt;u&gt;anslut&lt;/u&gt;</translation>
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
