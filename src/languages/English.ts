<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ABOUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Talvora. To find out more visit our &lt;a href=&apos;#&apos;&gt;website&lt;/a&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licence details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountsFlow</name>
    <message>
        <source>Select accounts...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AllCallersList</name>
    <message>
        <source>QUEUE NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QUEUE TIME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ACTIONS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthorisationWindow</name>
    <message>
        <source>LANGUAGE CHANGE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action will take effect after program restart. Would you like to do that now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WRONG USERNAME OR PASSWORD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save encrypted password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot reach the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomationAccordion</name>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomationPreferences</name>
    <message>
        <source>Removing Automation Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to remove this item for sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variables: $(REMOTE_NUMBER), $(REMOTE_NAME), $(INCOMING_PSTN_NUMBER), $(INCOMING_DIVERSION_NUMBER)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPEN WEB URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PROGRAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STARTUP PARAM.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View on call tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AvatarEditor</name>
    <message>
        <source>Choose image file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image file (*.png *.jpg *.gif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AvatarsGrid</name>
    <message>
        <source>Disable avatar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new avatar file</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call keypad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound off/on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move call to another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer with default device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer with choosen device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hangup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hangup choosen device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallWindow</name>
    <message>
        <source>Incoming call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hangup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hangup choosen device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer with default device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer with choosen device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallsHistoryList</name>
    <message>
        <source>Make a transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallsInCueList</name>
    <message>
        <source>Pickup call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangePasswordWindow</name>
    <message>
        <source>Change password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password is to simple. Don&apos;t use only digits, minium 6 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RETYPE PASSWORD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatMembersList</name>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionPreferences</name>
    <message>
        <source>Proxy settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactCreator</name>
    <message>
        <source>Create contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to add this user to your contacts?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact has been created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONTACT NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add home number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WORK NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add work number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOBILE NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add mobile number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SEARCH TAG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactDelegate</name>
    <message>
        <source>Ends at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Until further notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you would like to remove this contact?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick up the call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for idle status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from favourites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to favourites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to current chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for the user, then transfer the call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsGrid</name>
    <message>
        <source>Expand folders list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide extended contact grid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsList</name>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show contacts in grid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsViewButtons</name>
    <message>
        <source>Enable/Disable slim mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create contact</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DaysSelector</name>
    <message>
        <source>Mon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sun</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadProgressWindow</name>
    <message>
        <source>Cancel download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to cancel downloading update?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOWNLOADING UPDATES (%1 of %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time remaining: About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileIO</name>
    <message>
        <source>Unable to open the file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralPreferences</name>
    <message>
        <source>Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start windowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start fullscreen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start minimized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize on close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute on system start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise on voicemail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise on contact is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise on chat message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise on incoming call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show popup on incoming call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always show schedule information on a user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize on end call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>THEME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAYOUT DIRECTION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UI scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCALE RATIO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select automatically</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Search history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History cleaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all history entries?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Congestion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You left a voicemail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Someone left you a voicemail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to remove this entry?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add as contact</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyButton</name>
    <message>
        <source>Waiting for keypress...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeysPreferences</name>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANSWER CALL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BLIND TRANSFER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENDANT TRANSFER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MARK TO DIAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HANGUP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PARK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAKE CALL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FULL SCREEN</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogsPreferences</name>
    <message>
        <source>Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuAccounts</name>
    <message>
        <source>Call with</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuBar</name>
    <message>
        <source>OPTIONS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ACCOUNTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUMBERS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HELP</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuHelp</name>
    <message>
        <source>Administration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manuals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuNumbers</name>
    <message>
        <source>Outgoing number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuOptions</name>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closing application...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuView</name>
    <message>
        <source>Sort contact list by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display contacts in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slim mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainProfileTab</name>
    <message>
        <source>Edit profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What am I doing?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MembersList</name>
    <message>
        <source>Resume agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wan&apos;t to remove this agent?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageWindow</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationsPreferences</name>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A contact comes online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A chat message is recieved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is an incoming call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is a new voicemail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New call in queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play sound when a chat message is received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blink window when a chat message is received</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Organizer</name>
    <message>
        <source>Close scheduler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes has been saved...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action will take effect after program restart. Would you like to do that now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileAndCallsView</name>
    <message>
        <source>default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>forced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scheduled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own profile tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show profiles selector</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer to this call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileDetails</name>
    <message>
        <source>Close preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FIRST NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONTACT NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAST NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXTENSION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFFICE NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add work number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOBILE NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add mobile number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add home number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TAGS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfilesSelector</name>
    <message>
        <source>Go to scheduler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QueueDetails</name>
    <message>
        <source>Close queue details module</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CALLS IN QUEUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LONGEST QUEUE TIME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AVAILIBLE / LOGGED IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AVERAGE QUEUE TIME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANSWERED / TOTAL CALLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SERVICE LEVEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AGENTS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Queues</name>
    <message>
        <source>Queues</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global queues overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call from device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QueuesCallersOverview</name>
    <message>
        <source>Incoming queue calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close preferences</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReconnectBar</name>
    <message>
        <source>Connection to server lost - &lt;u&gt;connect&lt;/u&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Recordings</name>
    <message>
        <source>Search recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recordings cleaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all recording entries?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordsList</name>
    <message>
        <source>Set a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound file (*.mp3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound file (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to remove this entry?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordsListFooter</name>
    <message>
        <source>Search mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No more data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordsPage</name>
    <message>
        <source>Close preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RoomTab</name>
    <message>
        <source>No more data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send message via sms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand/Collapse members list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave room</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leaving room</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want leave this room?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduleCreator</name>
    <message>
        <source>No repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PROFILE SELECTOR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET DESCRIPTION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What am I doing?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPEAT EVERY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WEEK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MONTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END REPEATING AFTER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Call / Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calls history list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoundPreferences</name>
    <message>
        <source>Audio Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INPUT DEVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OUTPUT DEVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play disconnect sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play waiting sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RINGING DEVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play ringing sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEADSET - RESTART REQUIRED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices refreshed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimeSelector</name>
    <message>
        <source>Activating profile...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating schedule...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15 m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>45 m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TopMenuBar</name>
    <message>
        <source>Toggle chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle voicemails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle call history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle scheduler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle contact grid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransferOptions</name>
    <message>
        <source>Blind transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendant transfer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransferSelector</name>
    <message>
        <source>Blind transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendant transfer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransfersDropdown</name>
    <message>
        <source>Make a transfer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TriggersFlow</name>
    <message>
        <source>incoming call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>outgoing call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>incoming call answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>outgoing call answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call hangup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>outgoing no answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select triggers...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A NEW VERSION OF %1 IS AVAILABLE!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is now available - you have %2. Would you like to download it now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to skip this update?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install update</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdatesPreferences</name>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CURRENT VERSION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRANCH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Voicemails</name>
    <message>
        <source>Search voicemails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voicemails cleaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure that you want to remove all voicemail entries?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VolumeLevel</name>
    <message>
        <source>Sound level</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WeekScheduler</name>
    <message>
        <source>Week </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>accessManager</name>
    <message>
        <source>You&apos;re not allowed to do that!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service in time; the message was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service in time; the call action was not repeated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the service; the password was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service refused the password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password was not changed; please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>authorisation</name>
    <message>
        <source>Couldn&apos;t reach the server. Check your network connection.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>call</name>
    <message>
        <source>Off-hook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>chat</name>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> left the room</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>contacts</name>
    <message>
        <source>FAVOURITES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USERS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONTACTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is available now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is online</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pink</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lost connecton with the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lost connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lost connection with the server, please reconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading update has been finished. Would you like to install now, or do that later?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type of OpenGL API used [system | angle | soft]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>preferences</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Null channel error when uploading log file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid job when uploading log file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading log file finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading log file failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection error when uploading log file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel error when uploading log file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>queues</name>
    <message>
        <source>New call in queue &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>recordings</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sipProxy</name>
    <message>
        <source>Couldn&apos;t make call.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t answer call.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t hangup call.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Communication Device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>updater</name>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No new updates available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changelog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not start update process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloaded file did not pass validation test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>voicemails</name>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new voicemail arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
