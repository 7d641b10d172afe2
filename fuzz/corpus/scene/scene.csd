<?xml version="1.0" encoding="UTF-8"?>
<GameFile format="zant-scene" version="1">
  <PropertyGroup Type="Node" Name="stage" />
  <Node class="Node" name="stage" position="5,6">
    <Node class="Node" name="badge" tag="3" percentPosition="0.25,0.75" />
    <Node class="Layer" name="hud" visible="false" />
  </Node>
  <Timeline duration="30">
    <Frame type="visible" frame="0" node="badge" visible="false" />
    <Frame type="event" frame="4" node="hud" event="shout" />
  </Timeline>
</GameFile>
