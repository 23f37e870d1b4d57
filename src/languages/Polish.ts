<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>ABOUT</source>
        <translation>O PROGRAMIE</translation>
    </message>
    <message>
        <source>Welcome to Talvora. To find out more visit our &lt;a href=&apos;#&apos;&gt;website&lt;/a&gt;.</source>
        <translation>Witamy w programie Talvora. Aby dowiedzieć się więcej, odwiedź naszą &lt;a href=&apos;#&apos;&gt;stronę internetową&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Licence details</source>
        <translation>Szczegóły licencji</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
</context>
<context>
    <name>AuthorisationWindow</name>
    <message>
        <source>LANGUAGE CHANGE</source>
        <translation>ZMIANA JĘZYKA</translation>
    </message>
    <message>
        <source>This action will take effect after program restart. Would you like to do that now?</source>
        <translation>Zmiana zostanie zastosowana po ponownym uruchomieniu programu. Czy chcesz uruchomić go ponownie teraz?</translation>
    </message>
    <message>
        <source>HOST</source>
        <translation>HOST</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>Testowanie...</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testuj</translation>
    </message>
    <message>
        <source>LOGIN</source>
        <translation>LOGIN</translation>
    </message>
    <message>
        <source>Optional...</source>
        <translation>Opcjonalnie...</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>HASŁO</translation>
    </message>
    <message>
        <source>System settings</source>
        <translation>Ustawienia systemowe</translation>
    </message>
    <message>
        <source>WRONG USERNAME OR PASSWORD</source>
        <translation>BŁĘDNY LOGIN LUB HASŁO</translation>
    </message>
    <message>
        <source>Save encrypted password</source>
        <translation>Zapisz zaszyfrowane hasło</translation>
    </message>
    <message>
        <source>Login automatically</source>
        <translation>Loguj automatycznie</translation>
    </message>
    <message>
        <source>Cannot reach the server</source>
        <translation>Brak połączenia z serwerem</translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation>Ustawienia proxy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Zaloguj</translation>
    </message>
</context>
<context>
    <name>AvatarEditor</name>
    <message>
        <source>Choose image file</source>
        <translation>Wybierz plik obrazu</translation>
    </message>
    <message>
        <source>Image file (*.png *.jpg *.gif)</source>
        <translation>Plik obrazu (*.png *.jpg *.gif)</translation>
    </message>
    <message>
        <source>New upload</source>
        <translation>Nowy plik</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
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
        <translation>Wyłącz awatar</translation>
    </message>
    <message>
        <source>Add new avatar file</source>
        <translation>Dodaj nowy plik awatara</translation>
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
        <translation>Zmiana hasła</translation>
    </message>
    <message>
        <source>Password is to simple. Don&apos;t use only digits, minium 6 characters</source>
        <translation>Hasło jest zbyt proste. Nie używaj samych cyfr, minimum 6 znaków.</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>HASŁO</translation>
    </message>
    <message>
        <source>RETYPE PASSWORD</source>
        <translation>POWTÓRZ HASŁO</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
</context>
<context>
    <name>ContactCreator</name>
    <message>
        <source>Create contact</source>
        <translation>Utwórz kontakt</translation>
    </message>
    <message>
        <source>Are you sure that you want to add this user to your contacts?</source>
        <translation>Czy na pewno chcesz dodać tego użytkownika do kontaktów?</translation>
    </message>
    <message>
        <source>Contact has been created</source>
        <translation>Kontakt został utworzony</translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>CONTACT NAME</source>
        <translation>NAZWA KONTAKTU</translation>
    </message>
    <message>
        <source>HOME NUMBER</source>
        <translation>NUMER DOMOWY</translation>
    </message>
    <message>
        <source>Add home number</source>
        <translation>Dodaj numer domowy</translation>
    </message>
    <message>
        <source>WORK NUMBER</source>
        <translation>NUMER SŁUŻBOWY</translation>
    </message>
    <message>
        <source>Add work number</source>
        <translation>Dodaj numer służbowy</translation>
    </message>
    <message>
        <source>MOBILE NUMBER</source>
        <translation>NUMER KOMÓRKOWY</translation>
    </message>
    <message>
        <source>Add mobile number</source>
        <translation>Dodaj numer komórkowy</translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation>NUMER</translation>
    </message>
    <message>
        <source>Add number</source>
        <translation>Dodaj numer</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>E-MAIL</translation>
    </message>
    <message>
        <source>Add email</source>
        <translation>Dodaj e-mail</translation>
    </message>
    <message>
        <source>SEARCH TAG</source>
        <translation>TAG WYSZUKIWANIA</translation>
    </message>
    <message>
        <source>Common contact</source>
        <translation>Kontakt wspólny</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Utwórz</translation>
    </message>
</context>
<context>
    <name>ContactDelegate</name>
    <message>
        <source>Ends at %1</source>
        <translation>Kończy się o %1</translation>
    </message>
    <message>
        <source>Starts at %1</source>
        <translation>Zaczyna się o %1</translation>
    </message>
    <message>
        <source>Until further notice</source>
        <translation>Do odwołania</translation>
    </message>
    <message>
        <source>Removing Contact</source>
        <translation>Usuwanie kontaktu</translation>
    </message>
    <message>
        <source>Are you sure you would like to remove this contact?</source>
        <translation>Czy na pewno chcesz usunąć ten kontakt?</translation>
    </message>
    <message>
        <source>Pick up the call</source>
        <translation>Przejmij połączenie</translation>
    </message>
    <message>
        <source>Wait for idle status</source>
        <translation>Czekaj, aż będzie wolny</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation>Usuń z listy</translation>
    </message>
    <message>
        <source>Add to queue</source>
        <translation>Dodaj do kolejki</translation>
    </message>
    <message>
        <source>Remove from favourites</source>
        <translation>Usuń z ulubionych</translation>
    </message>
    <message>
        <source>Add to favourites</source>
        <translation>Dodaj do ulubionych</translation>
    </message>
    <message>
        <source>Start chat</source>
        <translation>Rozpocznij czat</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Prywatny</translation>
    </message>
    <message>
        <source>Add to current chat</source>
        <translation>Dodaj do bieżącego czatu</translation>
    </message>
    <message>
        <source>Send email</source>
        <translation>Wyślij e-mail</translation>
    </message>
    <message>
        <source>Wait for the user, then transfer the call</source>
        <translation>Poczekaj na użytkownika, potem przekaż połączenie</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Zadzwoń</translation>
    </message>
</context>
<context>
    <name>ContactsGrid</name>
    <message>
        <source>Expand folders list</source>
        <translation>Rozwiń listę folderów</translation>
    </message>
    <message>
        <source>Hide extended contact grid</source>
        <translation>Ukryj siatkę kontaktów</translation>
    </message>
</context>
<context>
    <name>ContactsList</name>
    <message>
        <source>Contacts</source>
        <translation>Kontakty</translation>
    </message>
    <message>
        <source>Show contacts in grid</source>
        <translation>Pokaż kontakty w siatce</translation>
    </message>
</context>
<context>
    <name>ContactsViewButtons</name>
    <message>
        <source>Enable/Disable slim mode</source>
        <translation>Włącz/wyłącz tryb wąski</translation>
    </message>
    <message>
        <source>Create contact</source>
        <translation>Utwórz kontakt</translation>
    </message>
</context>
<context>
    <name>FileIO</name>
    <message>
        <source>Unable to open the file</source>
        <translation>Nie można otworzyć pliku</translation>
    </message>
</context>
<context>
    <name>MainMenuAccounts</name>
    <message>
        <source>Call with</source>
        <translation>Dzwoń przez</translation>
    </message>
</context>
<context>
    <name>MainMenuBar</name>
    <message>
        <source>OPTIONS</source>
        <translation>OPCJE</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>WIDOK</translation>
    </message>
    <message>
        <source>ACCOUNTS</source>
        <translation>KONTA</translation>
    </message>
    <message>
        <source>NUMBERS</source>
        <translation>NUMERY</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>POMOC</translation>
    </message>
</context>
<context>
    <name>MainMenuHelp</name>
    <message>
        <source>Administration</source>
        <translation>Administracja</translation>
    </message>
    <message>
        <source>Manuals</source>
        <translation>Instrukcje</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Wsparcie</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
</context>
<context>
    <name>MainMenuNumbers</name>
    <message>
        <source>Outgoing number</source>
        <translation>Numer wychodzący</translation>
    </message>
</context>
<context>
    <name>MainMenuOptions</name>
    <message>
        <source>Preferences</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Wyloguj</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Połącz</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Closing application...</source>
        <translation>Zamykanie aplikacji...</translation>
    </message>
</context>
<context>
    <name>MainMenuView</name>
    <message>
        <source>Sort contact list by</source>
        <translation>Sortuj kontakty według</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Imię</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nazwisko</translation>
    </message>
    <message>
        <source>Group contacts</source>
        <translation>Grupuj kontakty</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Tak</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Display contacts in</source>
        <translation>Widok kontaktów</translation>
    </message>
    <message>
        <source>Slim mode</source>
        <translation>Tryb zwarty</translation>
    </message>
    <message>
        <source>Standard mode</source>
        <translation>Tryb standardowy</translation>
    </message>
    <message>
        <source>Window options</source>
        <translation>Opcje okna</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Pełny ekran</translation>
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
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>ProfileDetails</name>
    <message>
        <source>Close preferences</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>FIRST NAME</source>
        <translation>IMIĘ</translation>
    </message>
    <message>
        <source>CONTACT NAME</source>
        <translation>NAZWA KONTAKTU</translation>
    </message>
    <message>
        <source>LAST NAME</source>
        <translation>NAZWISKO</translation>
    </message>
    <message>
        <source>EXTENSION</source>
        <translation>NUMER WEWNĘTRZNY</translation>
    </message>
    <message>
        <source>NOTE</source>
        <translation>NOTATKA</translation>
    </message>
    <message>
        <source>OFFICE NUMBER</source>
        <translation>NUMER SŁUŻBOWY</translation>
    </message>
    <message>
        <source>Add work number</source>
        <translation>Dodaj numer służbowy</translation>
    </message>
    <message>
        <source>MOBILE NUMBER</source>
        <translation>NUMER KOMÓRKOWY</translation>
    </message>
    <message>
        <source>Add mobile number</source>
        <translation>Dodaj numer komórkowy</translation>
    </message>
    <message>
        <source>HOME NUMBER</source>
        <translation>NUMER DOMOWY</translation>
    </message>
    <message>
        <source>Add home number</source>
        <translation>Dodaj numer domowy</translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation>NUMER</translation>
    </message>
    <message>
        <source>Add number</source>
        <translation>Dodaj numer</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>E-MAIL</translation>
    </message>
    <message>
        <source>Add new email</source>
        <translation>Dodaj nowy e-mail</translation>
    </message>
    <message>
        <source>TAGS</source>
        <translation>TAGI</translation>
    </message>
    <message>
        <source>Add new tag</source>
        <translation>Dodaj nowy tag</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Wspólny</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Prywatny</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edytuj</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>ProfilesSelector</name>
    <message>
        <source>Go to scheduler</source>
        <translation>Przejdź do terminarza</translation>
    </message>
</context>
<context>
    <name>ReconnectBar</name>
    <message>
        <source>Connection to server lost - &lt;u&gt;connect&lt;/u&gt;</source>
        <translation>Utracono połączenie z serwerem - &lt;u&gt;połącz&lt;/u&gt;</translation>
    </message>
</context>
<context>
    <name>TimeSelector</name>
    <message>
        <source>Activating profile...</source>
        <translation>Aktywowanie profilu...</translation>
    </message>
    <message>
        <source>Creating schedule...</source>
        <translation>Tworzenie harmonogramu...</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Zawsze</translation>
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
        <translation>1 godz.</translation>
    </message>
    <message>
        <source>h</source>
        <translation>godz.</translation>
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
        <translation>Pokaż lub ukryj czat</translation>
    </message>
    <message>
        <source>Toggle recordings</source>
        <translation>Pokaż lub ukryj nagrania</translation>
    </message>
    <message>
        <source>Toggle voicemails</source>
        <translation>Pokaż lub ukryj pocztę głosową</translation>
    </message>
    <message>
        <source>Toggle call history</source>
        <translation>Pokaż lub ukryj historię połączeń</translation>
    </message>
    <message>
        <source>Toggle scheduler</source>
        <translation>Pokaż lub ukryj terminarz</translation>
    </message>
    <message>
        <source>Toggle contact grid</source>
        <translation>Pokaż lub ukryj siatkę kontaktów</translation>
    </message>
</context>
<context>
    <name>accessManager</name>
    <message>
        <source>You&apos;re not allowed to do that!</source>
        <translation>Nie masz uprawnień do tej operacji!</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service in time; the message was not sent.</source>
        <translation>Nie udało się na czas połączyć z usługą; wiadomość nie została wysłana.</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service in time; the call action was not repeated.</source>
        <translation>Nie udało się na czas połączyć z usługą; operacja na połączeniu nie została powtórzona.</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service; the password was not changed.</source>
        <translation>Nie udało się połączyć z usługą; hasło nie zostało zmienione.</translation>
    </message>
    <message>
        <source>The service refused the password.</source>
        <translation>Usługa odrzuciła hasło.</translation>
    </message>
    <message>
        <source>The password was not changed; please try again.</source>
        <translation>Hasło nie zostało zmienione; spróbuj ponownie.</translation>
    </message>
</context>
<context>
    <name>authorisation</name>
    <message>
        <source>Couldn&apos;t reach the server. Check your network connection.</source>
        <translation>Nie można połączyć się z serwerem. Sprawdź połączenie sieciowe.</translation>
    </message>
</context>
<context>
    <name>call</name>
    <message>
        <source>Off-hook</source>
        <translation>Podniesiona słuchawka</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Połączenie przychodzące</translation>
    </message>
    <message>
        <source>As profile</source>
        <translation>Jak w profilu</translation>
    </message>
</context>
<context>
    <name>chat</name>
    <message>
        <source>Empty</source>
        <translation>Pusty</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Powiadomienie</translation>
    </message>
    <message>
        <source>%1 %2 arrived</source>
        <translation>%1 %2 dołączył(a)</translation>
    </message>
    <message>
        <source> left the room</source>
        <translation> opuścił(a) pokój</translation>
    </message>
</context>
<context>
    <name>contacts</name>
    <message>
        <source>FAVOURITES</source>
        <translation>ULUBIONE</translation>
    </message>
    <message>
        <source>USERS</source>
        <translation>UŻYTKOWNICY</translation>
    </message>
    <message>
        <source>CONTACTS</source>
        <translation>KONTAKTY</translation>
    </message>
    <message>
        <source>is available now</source>
        <translation>jest teraz dostępny</translation>
    </message>
    <message>
        <source>is online</source>
        <translation>jest online</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>Dark</source>
        <translation>Ciemny</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Jasny</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Różowy</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lost connecton with the server</source>
        <translation>Utracono połączenie z serwerem</translation>
    </message>
    <message>
        <source>Lost connection</source>
        <translation>Utracono połączenie</translation>
    </message>
    <message>
        <source>Lost connection with the server, please reconnect.</source>
        <translation>Utracono połączenie z serwerem, połącz się ponownie.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informacja</translation>
    </message>
    <message>
        <source>Downloading update has been finished. Would you like to install now, or do that later?</source>
        <translation>Pobieranie aktualizacji zostało zakończone. Czy chcesz ją zainstalować teraz, czy później?</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Teraz</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Później</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Zamknij pełny ekran</translation>
    </message>
    <message>
        <source>Call a number</source>
        <translation>Zadzwoń pod numer</translation>
    </message>
    <message>
        <source>Type of OpenGL API used [system | angle | soft]</source>
        <translation>Używany interfejs OpenGL [system | angle | soft]</translation>
    </message>
</context>
<context>
    <name>queues</name>
    <message>
        <source>New call in queue &quot;%1&quot;</source>
        <translation>Nowe połączenie w kolejce „%1”</translation>
    </message>
</context>
<context>
    <name>recordings</name>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
</context>
<context>
    <name>sipProxy</name>
    <message>
        <source>Couldn&apos;t make call.</source>
        <translation>Nie udało się nawiązać połączenia.</translation>
    </message>
    <message>
        <source>Couldn&apos;t answer call.</source>
        <translation>Nie udało się odebrać połączenia.</translation>
    </message>
    <message>
        <source>Couldn&apos;t hangup call.</source>
        <translation>Nie udało się zakończyć połączenia.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Domyślne</translation>
    </message>
    <message>
        <source>Default Communication Device</source>
        <translation>Domyślne urządzenie komunikacyjne</translation>
    </message>
</context>
<context>
    <name>updater</name>
    <message>
        <source>Information</source>
        <translation>Informacja</translation>
    </message>
    <message>
        <source>No new updates available</source>
        <translation>Brak nowych aktualizacji</translation>
    </message>
    <message>
        <source>Changelog</source>
        <translation>Lista zmian</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Could not start update process</source>
        <translation>Nie udało się uruchomić aktualizacji</translation>
    </message>
    <message>
        <source>Downloaded file did not pass validation test</source>
        <translation>Pobrany plik nie przeszedł weryfikacji</translation>
    </message>
</context>
<context>
    <name>voicemails</name>
    <message>
        <source>Information</source>
        <translation>Informacja</translation>
    </message>
    <message>
        <source>new voicemail arrived</source>
        <translation>nadeszła nowa wiadomość głosowa</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
</context>
</TS>
