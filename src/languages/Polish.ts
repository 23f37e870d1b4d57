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
    <name>AccountsFlow</name>
    <message>
        <source>Select accounts...</source>
        <translation>Wybierz konta...</translation>
    </message>
</context>
<context>
    <name>AllCallersList</name>
    <message>
        <source>QUEUE NAME</source>
        <translation>NAZWA KOLEJKI</translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation>NUMER</translation>
    </message>
    <message>
        <source>QUEUE TIME</source>
        <translation>CZAS W KOLEJCE</translation>
    </message>
    <message>
        <source>ACTIONS</source>
        <translation>AKCJE</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Odbierz połączenie</translation>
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
    <name>AutomationAccordion</name>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
</context>
<context>
    <name>AutomationPreferences</name>
    <message>
        <source>Removing Automation Item</source>
        <translation>Usuwanie automatyzacji</translation>
    </message>
    <message>
        <source>Would you like to remove this item for sure?</source>
        <translation>Czy na pewno chcesz usunąć ten element?</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatyzacja</translation>
    </message>
    <message>
        <source>Variables: $(REMOTE_NUMBER), $(REMOTE_NAME), $(INCOMING_PSTN_NUMBER), $(INCOMING_DIVERSION_NUMBER)</source>
        <translation>Zmienne: $(REMOTE_NUMBER), $(REMOTE_NAME), $(INCOMING_PSTN_NUMBER), $(INCOMING_DIVERSION_NUMBER)</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>OTWÓRZ</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Aplikacja</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Strona internetowa</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Kopiuj do schowka</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAZWA</translation>
    </message>
    <message>
        <source>OPEN WEB URL</source>
        <translation>OTWÓRZ ADRES URL</translation>
    </message>
    <message>
        <source>PROGRAM</source>
        <translation>PROGRAM</translation>
    </message>
    <message>
        <source>STARTUP PARAM.</source>
        <translation>PARAMETRY URUCH.</translation>
    </message>
    <message>
        <source>View on call tab</source>
        <translation>Pokaż na karcie połączenia</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Dodaj nowy</translation>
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
    <name>CallTab</name>
    <message>
        <source>Add contact</source>
        <translation>Dodaj kontakt</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Nieznany</translation>
    </message>
    <message>
        <source>Hold call</source>
        <translation>Zawieś połączenie</translation>
    </message>
    <message>
        <source>Call keypad</source>
        <translation>Klawiatura numeryczna</translation>
    </message>
    <message>
        <source>Call recording</source>
        <translation>Nagrywanie połączenia</translation>
    </message>
    <message>
        <source>Mute microphone</source>
        <translation>Wycisz mikrofon</translation>
    </message>
    <message>
        <source>Sound off/on</source>
        <translation>Wyłącz/włącz dźwięk</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatyzacja</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Przekaż</translation>
    </message>
    <message>
        <source>Move call to another device</source>
        <translation>Przenieś połączenie na inne urządzenie</translation>
    </message>
    <message>
        <source>Answer with default device</source>
        <translation>Odbierz na domyślnym urządzeniu</translation>
    </message>
    <message>
        <source>Answer with choosen device</source>
        <translation>Odbierz na wybranym urządzeniu</translation>
    </message>
    <message>
        <source>Hangup</source>
        <translation>Rozłącz</translation>
    </message>
    <message>
        <source>Hangup choosen device</source>
        <translation>Rozłącz na wybranym urządzeniu</translation>
    </message>
</context>
<context>
    <name>CallWindow</name>
    <message>
        <source>Incoming call</source>
        <translation>Połączenie przychodzące</translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation>NIEZNANY</translation>
    </message>
    <message>
        <source>Hangup</source>
        <translation>Rozłącz</translation>
    </message>
    <message>
        <source>Hangup choosen device</source>
        <translation>Rozłącz na wybranym urządzeniu</translation>
    </message>
    <message>
        <source>Answer with default device</source>
        <translation>Odbierz na domyślnym urządzeniu</translation>
    </message>
    <message>
        <source>Answer with choosen device</source>
        <translation>Odbierz na wybranym urządzeniu</translation>
    </message>
</context>
<context>
    <name>CallsHistoryList</name>
    <message>
        <source>Make a transfer</source>
        <translation>Przekaż połączenie</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>Zadzwoń</translation>
    </message>
</context>
<context>
    <name>CallsInCueList</name>
    <message>
        <source>Pickup call</source>
        <translation>Odbierz połączenie</translation>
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
    <name>ChatMembersList</name>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Zadzwoń</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Czat</translation>
    </message>
</context>
<context>
    <name>ConnectionPreferences</name>
    <message>
        <source>Proxy settings</source>
        <translation>Ustawienia proxy</translation>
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
        <source>Optional</source>
        <translation>Opcjonalnie</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>HASŁO</translation>
    </message>
    <message>
        <source>System settings</source>
        <translation>Ustawienia systemowe</translation>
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
    <name>DaysSelector</name>
    <message>
        <source>Mon</source>
        <translation>Pon</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Wt</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Śr</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Czw</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Pt</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sob</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Nd</translation>
    </message>
</context>
<context>
    <name>DownloadProgressWindow</name>
    <message>
        <source>Cancel download</source>
        <translation>Anulowanie pobierania</translation>
    </message>
    <message>
        <source>Are you sure that you want to cancel downloading update?</source>
        <translation>Czy na pewno chcesz anulować pobieranie aktualizacji?</translation>
    </message>
    <message>
        <source>Downloading update</source>
        <translation>Pobieranie aktualizacji</translation>
    </message>
    <message>
        <source>DOWNLOADING UPDATES (%1 of %2)</source>
        <translation>POBIERANIE AKTUALIZACJI (%1 z %2)</translation>
    </message>
    <message>
        <source>Time remaining: About %1</source>
        <translation>Pozostały czas: około %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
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
    <name>GeneralPreferences</name>
    <message>
        <source>Application</source>
        <translation>Aplikacja</translation>
    </message>
    <message>
        <source>Start windowed</source>
        <translation>Uruchamiaj w oknie</translation>
    </message>
    <message>
        <source>Start fullscreen</source>
        <translation>Uruchamiaj na pełnym ekranie</translation>
    </message>
    <message>
        <source>Start minimized</source>
        <translation>Uruchamiaj zminimalizowany</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>Minimalizuj do zasobnika</translation>
    </message>
    <message>
        <source>Minimize on close</source>
        <translation>Minimalizuj przy zamykaniu</translation>
    </message>
    <message>
        <source>Execute on system start</source>
        <translation>Uruchamiaj przy starcie systemu</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Zawsze na wierzchu</translation>
    </message>
    <message>
        <source>Raise on voicemail</source>
        <translation>Pokazuj okno przy nowej wiadomości głosowej</translation>
    </message>
    <message>
        <source>Raise on contact is available</source>
        <translation>Pokazuj okno, gdy kontakt stanie się dostępny</translation>
    </message>
    <message>
        <source>Raise on chat message</source>
        <translation>Pokazuj okno przy wiadomości czatu</translation>
    </message>
    <message>
        <source>Raise on incoming call</source>
        <translation>Pokazuj okno przy połączeniu przychodzącym</translation>
    </message>
    <message>
        <source>Show popup on incoming call</source>
        <translation>Pokazuj okienko przy połączeniu przychodzącym</translation>
    </message>
    <message>
        <source>Always show schedule information on a user</source>
        <translation>Zawsze pokazuj informacje o harmonogramie użytkownika</translation>
    </message>
    <message>
        <source>Minimize on end call</source>
        <translation>Minimalizuj po zakończeniu połączenia</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Ogólne</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>JĘZYK</translation>
    </message>
    <message>
        <source>THEME</source>
        <translation>MOTYW</translation>
    </message>
    <message>
        <source>LAYOUT DIRECTION</source>
        <translation>KIERUNEK UKŁADU</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatycznie</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Od lewej</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Od prawej</translation>
    </message>
    <message>
        <source>Contact list</source>
        <translation>Lista kontaktów</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Kolumny</translation>
    </message>
    <message>
        <source>UI scale</source>
        <translation>Skala interfejsu</translation>
    </message>
    <message>
        <source>SCALE RATIO</source>
        <translation>WSPÓŁCZYNNIK SKALI</translation>
    </message>
    <message>
        <source>Select automatically</source>
        <translation>Dobierz automatycznie</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Search history</source>
        <translation>Szukaj w historii</translation>
    </message>
    <message>
        <source>History cleaning</source>
        <translation>Czyszczenie historii</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all history entries?</source>
        <translation>Czy na pewno chcesz usunąć wszystkie wpisy z historii?</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>WIDOK</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Wszystkie</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Wychodzące</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Przychodzące</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Nieodebrane</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>Wewnętrzne</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>Unavailable</source>
        <translation>Niedostępne</translation>
    </message>
    <message>
        <source>Congestion</source>
        <translation>Przeciążenie</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Nieprawidłowe</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Zajęte</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Anulowane</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Brak odpowiedzi</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Odebrane</translation>
    </message>
    <message>
        <source>You left a voicemail</source>
        <translation>Zostawiłeś(aś) wiadomość głosową</translation>
    </message>
    <message>
        <source>Someone left you a voicemail</source>
        <translation>Ktoś zostawił Ci wiadomość głosową</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Nieznane</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Data i godzina</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Czas trwania</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Removing entry</source>
        <translation>Usuwanie wpisu</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove this entry?</source>
        <translation>Czy na pewno chcesz usunąć ten wpis?</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Zadzwoń</translation>
    </message>
    <message>
        <source>Add as contact</source>
        <translation>Dodaj jako kontakt</translation>
    </message>
</context>
<context>
    <name>HotkeyButton</name>
    <message>
        <source>Waiting for keypress...</source>
        <translation>Naciśnij klawisz...</translation>
    </message>
</context>
<context>
    <name>HotkeysPreferences</name>
    <message>
        <source>Enabled</source>
        <translation>Włączone</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Skróty klawiszowe</translation>
    </message>
    <message>
        <source>ANSWER CALL</source>
        <translation>ODBIERZ POŁĄCZENIE</translation>
    </message>
    <message>
        <source>BLIND TRANSFER</source>
        <translation>PRZEKAZANIE BEZ KONSULTACJI</translation>
    </message>
    <message>
        <source>ATTENDANT TRANSFER</source>
        <translation>PRZEKAZANIE Z KONSULTACJĄ</translation>
    </message>
    <message>
        <source>MARK TO DIAL</source>
        <translation>ZAZNACZ I ZADZWOŃ</translation>
    </message>
    <message>
        <source>HANGUP</source>
        <translation>ROZŁĄCZ</translation>
    </message>
    <message>
        <source>PARK</source>
        <translation>ZAPARKUJ</translation>
    </message>
    <message>
        <source>MAKE CALL</source>
        <translation>ZADZWOŃ</translation>
    </message>
    <message>
        <source>FULL SCREEN</source>
        <translation>PEŁNY EKRAN</translation>
    </message>
</context>
<context>
    <name>LogsPreferences</name>
    <message>
        <source>Logs</source>
        <translation>Logi</translation>
    </message>
    <message>
        <source>Upload log</source>
        <translation>Wyślij log</translation>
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
    <name>MainProfileTab</name>
    <message>
        <source>Edit profile</source>
        <translation>Edytuj profil</translation>
    </message>
    <message>
        <source>What am I doing?</source>
        <translation>Co teraz robię?</translation>
    </message>
</context>
<context>
    <name>MembersList</name>
    <message>
        <source>Resume agent</source>
        <translation>Wznów agenta</translation>
    </message>
    <message>
        <source>Pause agent</source>
        <translation>Wstrzymaj agenta</translation>
    </message>
    <message>
        <source>Remove agent</source>
        <translation>Usuń agenta</translation>
    </message>
    <message>
        <source>Removing agent</source>
        <translation>Usuwanie agenta</translation>
    </message>
    <message>
        <source>Are you sure you wan&apos;t to remove this agent?</source>
        <translation>Czy na pewno chcesz usunąć tego agenta?</translation>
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
    <name>NotificationsPreferences</name>
    <message>
        <source>Notifications</source>
        <translation>Powiadomienia</translation>
    </message>
    <message>
        <source>A contact comes online</source>
        <translation>Kontakt pojawia się online</translation>
    </message>
    <message>
        <source>A chat message is recieved</source>
        <translation>Nadchodzi wiadomość czatu</translation>
    </message>
    <message>
        <source>There is an incoming call</source>
        <translation>Nadchodzi połączenie</translation>
    </message>
    <message>
        <source>There is a new voicemail</source>
        <translation>Jest nowa wiadomość głosowa</translation>
    </message>
    <message>
        <source>New call in queue</source>
        <translation>Nowe połączenie w kolejce</translation>
    </message>
    <message>
        <source>Play sound when a chat message is received</source>
        <translation>Odtwarzaj dźwięk po otrzymaniu wiadomości czatu</translation>
    </message>
    <message>
        <source>Blink window when a chat message is received</source>
        <translation>Migaj oknem po otrzymaniu wiadomości czatu</translation>
    </message>
</context>
<context>
    <name>Organizer</name>
    <message>
        <source>Close scheduler</source>
        <translation>Zamknij terminarz</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Styczeń</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Luty</translation>
    </message>
    <message>
        <source>March</source>
        <translation>Marzec</translation>
    </message>
    <message>
        <source>April</source>
        <translation>Kwiecień</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Czerwiec</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Lipiec</translation>
    </message>
    <message>
        <source>August</source>
        <translation>Sierpień</translation>
    </message>
    <message>
        <source>September</source>
        <translation>Wrzesień</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Październik</translation>
    </message>
    <message>
        <source>November</source>
        <translation>Listopad</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Grudzień</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>General</source>
        <translation>Ogólne</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Powiadomienia</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Dźwięk</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Skróty klawiszowe</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Aktualizacje</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Logi</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Połączenie</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatyzacja</translation>
    </message>
    <message>
        <source>Changes has been saved...</source>
        <translation>Zmiany zostały zapisane...</translation>
    </message>
    <message>
        <source>Change language</source>
        <translation>Zmiana języka</translation>
    </message>
    <message>
        <source>This action will take effect after program restart. Would you like to do that now?</source>
        <translation>Zmiana zostanie zastosowana po ponownym uruchomieniu programu. Czy chcesz uruchomić go ponownie teraz?</translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation>Zamknij ustawienia</translation>
    </message>
</context>
<context>
    <name>ProfileAndCallsView</name>
    <message>
        <source>default</source>
        <translation>domyślny</translation>
    </message>
    <message>
        <source>forced</source>
        <translation>wymuszony</translation>
    </message>
    <message>
        <source>scheduled</source>
        <translation>zaplanowany</translation>
    </message>
    <message>
        <source>Own profile tab</source>
        <translation>Karta własnego profilu</translation>
    </message>
    <message>
        <source>Cancel schedule</source>
        <translation>Anuluj harmonogram</translation>
    </message>
    <message>
        <source>Show profiles selector</source>
        <translation>Pokaż wybór profilu</translation>
    </message>
    <message>
        <source>Transfer to this call</source>
        <translation>Przekaż do tego połączenia</translation>
    </message>
    <message>
        <source>End call</source>
        <translation>Zakończ połączenie</translation>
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
    <name>QueueDetails</name>
    <message>
        <source>Close queue details module</source>
        <translation>Zamknij szczegóły kolejki</translation>
    </message>
    <message>
        <source>CALLS IN QUEUE</source>
        <translation>POŁĄCZENIA W KOLEJCE</translation>
    </message>
    <message>
        <source>LONGEST QUEUE TIME</source>
        <translation>NAJDŁUŻSZY CZAS OCZEKIWANIA</translation>
    </message>
    <message>
        <source>AVAILIBLE / LOGGED IN</source>
        <translation>DOSTĘPNI / ZALOGOWANI</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>AVERAGE QUEUE TIME</source>
        <translation>ŚREDNI CZAS OCZEKIWANIA</translation>
    </message>
    <message>
        <source>ANSWERED / TOTAL CALLS</source>
        <translation>ODEBRANE / WSZYSTKIE POŁĄCZENIA</translation>
    </message>
    <message>
        <source>SERVICE LEVEL</source>
        <translation>POZIOM OBSŁUGI</translation>
    </message>
    <message>
        <source>AGENTS</source>
        <translation>AGENCI</translation>
    </message>
</context>
<context>
    <name>Queues</name>
    <message>
        <source>Queues</source>
        <translation>Kolejki</translation>
    </message>
    <message>
        <source>Global queues overview</source>
        <translation>Przegląd wszystkich kolejek</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Wznów</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Wstrzymaj</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Wyloguj</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Zaloguj</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Zadzwoń</translation>
    </message>
    <message>
        <source>Call from device</source>
        <translation>Zadzwoń z urządzenia</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Przekaż</translation>
    </message>
</context>
<context>
    <name>QueuesCallersOverview</name>
    <message>
        <source>Incoming queue calls</source>
        <translation>Połączenia przychodzące w kolejkach</translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation>Zamknij</translation>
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
    <name>Recordings</name>
    <message>
        <source>Search recordings</source>
        <translation>Szukaj nagrań</translation>
    </message>
    <message>
        <source>Recordings cleaning</source>
        <translation>Czyszczenie nagrań</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all recording entries?</source>
        <translation>Czy na pewno chcesz usunąć wszystkie nagrania?</translation>
    </message>
</context>
<context>
    <name>RecordsList</name>
    <message>
        <source>Set a file name</source>
        <translation>Podaj nazwę pliku</translation>
    </message>
    <message>
        <source>Sound file (*.mp3)</source>
        <translation>Plik dźwiękowy (*.mp3)</translation>
    </message>
    <message>
        <source>Sound file (*.wav)</source>
        <translation>Plik dźwiękowy (*.wav)</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Przychodzące</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Wychodzące</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Nieznany</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Data i godzina</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Odtwórz</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Zadzwoń</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Removing entry</source>
        <translation>Usuwanie wpisu</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove this entry?</source>
        <translation>Czy na pewno chcesz usunąć ten wpis?</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Pobierz</translation>
    </message>
</context>
<context>
    <name>RecordsListFooter</name>
    <message>
        <source>Search mode</source>
        <translation>Tryb wyszukiwania</translation>
    </message>
    <message>
        <source>No more data</source>
        <translation>Brak dalszych danych</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Wczytywanie danych...</translation>
    </message>
</context>
<context>
    <name>RecordsPage</name>
    <message>
        <source>Close preferences</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Szukaj</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Usuń wszystko</translation>
    </message>
</context>
<context>
    <name>RoomTab</name>
    <message>
        <source>No more data</source>
        <translation>Brak dalszych danych</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Wczytywanie danych...</translation>
    </message>
    <message>
        <source>Send message via sms</source>
        <translation>Wyślij wiadomość jako SMS</translation>
    </message>
    <message>
        <source>Expand/Collapse members list</source>
        <translation>Rozwiń/zwiń listę uczestników</translation>
    </message>
    <message>
        <source>Leave room</source>
        <translation>Opuść pokój</translation>
    </message>
    <message>
        <source>Leaving room</source>
        <translation>Opuszczanie pokoju</translation>
    </message>
    <message>
        <source>Are you sure that you want leave this room?</source>
        <translation>Czy na pewno chcesz opuścić ten pokój?</translation>
    </message>
</context>
<context>
    <name>ScheduleCreator</name>
    <message>
        <source>No repeat</source>
        <translation>Bez powtarzania</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Codziennie</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Co tydzień</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Co miesiąc</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Co rok</translation>
    </message>
    <message>
        <source>Schedule profile</source>
        <translation>Zaplanuj profil</translation>
    </message>
    <message>
        <source>PROFILE SELECTOR</source>
        <translation>WYBÓR PROFILU</translation>
    </message>
    <message>
        <source>SET DESCRIPTION</source>
        <translation>USTAW OPIS</translation>
    </message>
    <message>
        <source>What am I doing?</source>
        <translation>Co robię?</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Od</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Godzina</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minuta</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opcje</translation>
    </message>
    <message>
        <source>REPEAT EVERY</source>
        <translation>POWTARZAJ CO</translation>
    </message>
    <message>
        <source>DAY</source>
        <translation>DZIEŃ</translation>
    </message>
    <message>
        <source>WEEK</source>
        <translation>TYDZIEŃ</translation>
    </message>
    <message>
        <source>MONTH</source>
        <translation>MIESIĄC</translation>
    </message>
    <message>
        <source>END REPEATING AFTER</source>
        <translation>ZAKOŃCZ POWTARZANIE PO</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Zastosuj</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Call / Search</source>
        <translation>Zadzwoń / Szukaj</translation>
    </message>
    <message>
        <source>Make a transfer</source>
        <translation>Przekaż połączenie</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>Zadzwoń</translation>
    </message>
    <message>
        <source>Calls history list</source>
        <translation>Historia połączeń</translation>
    </message>
</context>
<context>
    <name>SoundPreferences</name>
    <message>
        <source>Audio Devices</source>
        <translation>Urządzenia audio</translation>
    </message>
    <message>
        <source>INPUT DEVICE</source>
        <translation>URZĄDZENIE WEJŚCIOWE</translation>
    </message>
    <message>
        <source>OUTPUT DEVICE</source>
        <translation>URZĄDZENIE WYJŚCIOWE</translation>
    </message>
    <message>
        <source>Play disconnect sound</source>
        <translation>Odtwarzaj dźwięk rozłączenia</translation>
    </message>
    <message>
        <source>Play waiting sound</source>
        <translation>Odtwarzaj dźwięk oczekiwania</translation>
    </message>
    <message>
        <source>RINGING DEVICE</source>
        <translation>URZĄDZENIE DZWONKA</translation>
    </message>
    <message>
        <source>Play ringing sound</source>
        <translation>Odtwarzaj dzwonek</translation>
    </message>
    <message>
        <source>HEADSET - RESTART REQUIRED</source>
        <translation>ZESTAW SŁUCHAWKOWY - WYMAGANE PONOWNE URUCHOMIENIE</translation>
    </message>
    <message>
        <source>Refresh devices</source>
        <translation>Odśwież urządzenia</translation>
    </message>
    <message>
        <source>Devices refreshed</source>
        <translation>Odświeżono urządzenia</translation>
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
    <name>TransferOptions</name>
    <message>
        <source>Blind transfer</source>
        <translation>Przekazanie bez konsultacji</translation>
    </message>
    <message>
        <source>Attendant transfer</source>
        <translation>Przekazanie z konsultacją</translation>
    </message>
</context>
<context>
    <name>TransferSelector</name>
    <message>
        <source>Blind transfer</source>
        <translation>Przekazanie bez konsultacji</translation>
    </message>
    <message>
        <source>Attendant transfer</source>
        <translation>Przekazanie z konsultacją</translation>
    </message>
</context>
<context>
    <name>TransfersDropdown</name>
    <message>
        <source>Make a transfer</source>
        <translation>Przekaż połączenie</translation>
    </message>
</context>
<context>
    <name>TriggersFlow</name>
    <message>
        <source>incoming call</source>
        <translation>połączenie przychodzące</translation>
    </message>
    <message>
        <source>outgoing call</source>
        <translation>połączenie wychodzące</translation>
    </message>
    <message>
        <source>incoming call answer</source>
        <translation>odebranie połączenia przychodzącego</translation>
    </message>
    <message>
        <source>outgoing call answer</source>
        <translation>odebranie połączenia wychodzącego</translation>
    </message>
    <message>
        <source>call hangup</source>
        <translation>zakończenie połączenia</translation>
    </message>
    <message>
        <source>outgoing no answer</source>
        <translation>brak odpowiedzi na połączenie wychodzące</translation>
    </message>
    <message>
        <source>Select triggers...</source>
        <translation>Wybierz wyzwalacze...</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Update</source>
        <translation>Aktualizacja</translation>
    </message>
    <message>
        <source>A NEW VERSION OF %1 IS AVAILABLE!</source>
        <translation>DOSTĘPNA JEST NOWA WERSJA %1!</translation>
    </message>
    <message>
        <source>%1 is now available - you have %2. Would you like to download it now?</source>
        <translation>Dostępna jest wersja %1 - masz %2. Czy chcesz ją teraz pobrać?</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Informacje o wydaniu</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Pomiń tę wersję</translation>
    </message>
    <message>
        <source>Skipping update</source>
        <translation>Pomijanie aktualizacji</translation>
    </message>
    <message>
        <source>Are you sure that you want to skip this update?</source>
        <translation>Czy na pewno chcesz pominąć tę aktualizację?</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Przypomnij później</translation>
    </message>
    <message>
        <source>Install update</source>
        <translation>Zainstaluj aktualizację</translation>
    </message>
</context>
<context>
    <name>UpdatesPreferences</name>
    <message>
        <source>Update</source>
        <translation>Aktualizacja</translation>
    </message>
    <message>
        <source>CURRENT VERSION</source>
        <translation>BIEŻĄCA WERSJA</translation>
    </message>
    <message>
        <source>BRANCH</source>
        <translation>GAŁĄŹ</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Aktualizuj teraz</translation>
    </message>
</context>
<context>
    <name>Voicemails</name>
    <message>
        <source>Search voicemails</source>
        <translation>Szukaj wiadomości głosowych</translation>
    </message>
    <message>
        <source>Voicemails cleaning</source>
        <translation>Czyszczenie poczty głosowej</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all voicemail entries?</source>
        <translation>Czy na pewno chcesz usunąć wszystkie wiadomości głosowe?</translation>
    </message>
</context>
<context>
    <name>VolumeLevel</name>
    <message>
        <source>Sound level</source>
        <translation>Poziom dźwięku</translation>
    </message>
</context>
<context>
    <name>WeekScheduler</name>
    <message>
        <source>Week </source>
        <translation>Tydzień </translation>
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
    <name>preferences</name>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Null channel error when uploading log file</source>
        <translation>Błąd wysyłania pliku logu: brak kanału</translation>
    </message>
    <message>
        <source>Invalid job when uploading log file</source>
        <translation>Błąd wysyłania pliku logu: nieprawidłowe zadanie</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informacja</translation>
    </message>
    <message>
        <source>Uploading log file finished</source>
        <translation>Wysyłanie pliku logu zakończone</translation>
    </message>
    <message>
        <source>Uploading log file failed: </source>
        <translation>Wysyłanie pliku logu nie powiodło się: </translation>
    </message>
    <message>
        <source>Connection error when uploading log file</source>
        <translation>Błąd połączenia podczas wysyłania pliku logu</translation>
    </message>
    <message>
        <source>Channel error when uploading log file</source>
        <translation>Błąd kanału podczas wysyłania pliku logu</translation>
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
