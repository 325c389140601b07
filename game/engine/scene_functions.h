#pragma once
// The eight scene functions of the scene table.

bool RunTitleScene();
bool RunFieldScene();
bool RunEventScene();
bool RunGameOverScene();
bool RunEndingScene();
bool RunStaffRollScene();
bool RunDoorScene();
bool RunSelectScene();
