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
    <name>FileIO</name>
    <message>
        <source>Unable to open the file</source>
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
    <name>ReconnectBar</name>
    <message>
        <source>Connection to server lost - &lt;u&gt;connect&lt;/u&gt;</source>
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
